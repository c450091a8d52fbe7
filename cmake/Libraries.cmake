find_package(PkgConfig REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(Platform REQUIRED IMPORTED_TARGET
    epoxy freetype2 harfbuzz libunibreak fontconfig libpng libjpeg libzip tinygltf bullet openal
    libavcodec libavformat libavutil libswscale libswresample libcurl libssl pugixml)
pkg_check_modules(Basics REQUIRED IMPORTED_TARGET fmt libcrypto icu-uc icu-i18n libbrotlidec libbrotlienc)
pkg_check_modules(HttpServer REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2)

# What only the engine may include.
add_library(platform-libraries INTERFACE)
target_link_libraries(platform-libraries INTERFACE PkgConfig::Platform Recast Detour boost_json ${CMAKE_DL_LIBS})
