/*
 * Gathers the shader property handles, shader names, keywords, pieces of material names and layout
 * numbers that separate parts of the program have to spell alike. The property handles are const
 * objects of their own type, while the other values are constexpr. As all of them are inline, many
 * sources can include the header and still share one object for each name. Nothing here checks a
 * string against the shader or resource that declares it, so a changed value has to be changed at
 * both ends.
 */
#pragma once

#include <array>

#include "engine/graphics/PropertyId.h"

/// The names and tuning values that materials, bricks, rendering and screens agree on.
namespace QudaPlatform::Constants {

// Shader properties.
inline const Engine::PropertyId SHADER_COLOR{"_Color"};
// URP shaders conventionally call their main colour "_BaseColor", where older ones use "_Color".
// Code that sets just one of the two leaves materials of the other family as they were.
inline const Engine::PropertyId SHADER_URP_COLOR{"_BaseColor"};
inline const Engine::PropertyId SHADER_MAIN_TEX{"_MainTex"};
// The URP counterpart of "_MainTex", split for the same reason as the two colours.
inline const Engine::PropertyId SHADER_BASE_MAP{"_BaseMap"};
inline const Engine::PropertyId SHADER_CUBE_TEX{"_Cube"};
inline const Engine::PropertyId SHADER_BUMP_MAP{"_BumpMap"};
inline const Engine::PropertyId SHADER_PAINT_MAP{"_PaintMap"};
inline const Engine::PropertyId SHADER_NOISE_SIZE{"_NoiseSizeCoeff"};
inline const Engine::PropertyId SHADER_NOISE_DENSITY{"_NoiseDensity"};
// A property, not the keyword: KW_SPECULARHIGHLIGHTS_OFF has the opposite sense, so by convention
// a 0 here goes with that keyword being on.
inline const Engine::PropertyId SHADER_SPECULAR_HIGHLIGHTS{"_SpecularHighlights"};
inline const Engine::PropertyId SHADER_OFFSET{"_Offset"};
// In standard-style shaders this number only records the chosen mode. The look changes through the
// blend factors, the depth write, the keywords and the render queue, which have to be set along
// with it.
inline const Engine::PropertyId SHADER_MODE{"_Mode"};
inline const Engine::PropertyId SHADER_SRC_BLEND{"_SrcBlend"};
inline const Engine::PropertyId SHADER_DST_BLEND{"_DstBlend"};
inline const Engine::PropertyId SHADER_COLOR_MASK{"_ColorMask"};
inline const Engine::PropertyId SHADER_Z_WRITE{"_ZWrite"};
inline const Engine::PropertyId SHADER_CULL_MODE{"_CullMode"};
// Despite the constant's name, "_Stencil" conventionally carries the stencil reference value in UI
// shaders; the read and write masks have properties of their own.
inline const Engine::PropertyId SHADER_STENCIL_MASK{"_Stencil"};
inline const Engine::PropertyId SHADER_STENCIL_OP{"_StencilOp"};
inline const Engine::PropertyId SHADER_STENCIL_COMP{"_StencilComp"};
inline const Engine::PropertyId SHADER_SPEC_SELECTOR{"_SpecSelector"};
// SHADER_DP_MARK further down names the same property, so on one material a value set through
// either constant replaces the other's.
inline const Engine::PropertyId SHADER_MARK{"_Mark"};
inline const Engine::PropertyId SHADER_MARK_X{"_MarkX"};
inline const Engine::PropertyId SHADER_MARK_Y{"_MarkY"};
inline const Engine::PropertyId SHADER_MASK{"_Mask"};
inline const Engine::PropertyId SHADER_ALPHA{"_Alpha"};
inline const Engine::PropertyId SHADER_FLASHING{"_Flashing"};
inline const Engine::PropertyId SHADER_BUMP_FACTOR{"_BumpFactor"};
inline const Engine::PropertyId SHADER_Z_TEST{"_ZTest"};
inline const Engine::PropertyId SHADER_SPECIFIC_DATA{"_SpecificData"};
inline const Engine::PropertyId SHADER_SPHERICAL_HARMONICS{"_SH"};
inline const Engine::PropertyId SHADER_SPHERICAL_HARMONICS_MAIN_LIGHT{"_SHml"};
// The shader side says "Factor" where the constant says strength; search shaders for the string,
// not for the constant's name.
inline const Engine::PropertyId SHADER_SSAO_STRENGTH{"_SSAOFactor"};
inline const Engine::PropertyId SHADER_SSAO_RADIUS{"_SSAORadius"};
inline const Engine::PropertyId SHADER_SSAO_FALLOFF{"_SSAOFalloff"};
inline const Engine::PropertyId SHADER_SSAO_AREA{"_SSAOArea"};
inline const Engine::PropertyId SHADER_RANDOM_TEXTURE{"_RandomTexture"};
inline const Engine::PropertyId SHADER_BLUR_OFFSET{"_BlurOffset"};
inline const Engine::PropertyId SHADER_SSAO_TEX{"_SSAOTex"};
inline const Engine::PropertyId SHADER_SSAO_DEPTH_FALLOFF{"_SSAODepthFalloff"};
inline const Engine::PropertyId SHADER_GLOW_STENCIL_TX{"_StencilTex"};
// This is a property in its own right, not the "<texture>_TexelSize" vector that the engine
// derives from a bound texture, so code has to supply its value.
inline const Engine::PropertyId SHADER_TEXEL_SIZE{"_TexelSize"};
inline const Engine::PropertyId SHADER_FOIL_COLOR{"_FoilColor"};
inline const Engine::PropertyId SHADER_TARGET_RESOLUTION{"_TargetResolution"};
inline const Engine::PropertyId SHADER_DP_PREV_TEX{"_PrevDepthTex"};
inline const Engine::PropertyId SHADER_DP_MAIN_DEPTH{"_MainDepthTex"};
inline const Engine::PropertyId SHADER_DP_DOWN_DEPTH{"_LowDepthTex"};
inline const Engine::PropertyId SHADER_DP_NORMAL{"_NormalTex"};
// Depth and layer textures are numbered from 0 to 3 and pair up by number: "_Depth2Tex" belongs
// with "_Layer2Tex".
inline const Engine::PropertyId SHADER_DP_DEPTH0_TEX{"_Depth0Tex"};
inline const Engine::PropertyId SHADER_DP_DEPTH1_TEX{"_Depth1Tex"};
inline const Engine::PropertyId SHADER_DP_DEPTH2_TEX{"_Depth2Tex"};
inline const Engine::PropertyId SHADER_DP_DEPTH3_TEX{"_Depth3Tex"};
inline const Engine::PropertyId SHADER_DP_LAYER0_TEX{"_Layer0Tex"};
inline const Engine::PropertyId SHADER_DP_LAYER1_TEX{"_Layer1Tex"};
inline const Engine::PropertyId SHADER_DP_LAYER2_TEX{"_Layer2Tex"};
inline const Engine::PropertyId SHADER_DP_LAYER3_TEX{"_Layer3Tex"};
inline const Engine::PropertyId SHADER_DP_LAYER0_REFT_TEX{"_R0Tex"};
inline const Engine::PropertyId SHADER_DP_MARK_TEX{"_MarkTex"};
// The same string as SHADER_OUTLINE_COLOR. The two constants are interchangeable to a shader, and
// renaming the property means changing both.
inline const Engine::PropertyId SHADER_DP_OUTLINE_COLOR{"_OutlineColor"};
inline const Engine::PropertyId SHADER_DP_MARK{"_Mark"};
inline const Engine::PropertyId SHADER_DP_MARK_Y{"_MarkY"};
inline const Engine::PropertyId SHADER_VIEWPORT{"_Viewport"};
inline const Engine::PropertyId SHADER_RECT{"_Rect"};
inline const Engine::PropertyId SHADER_VIEW_SPACE_LIGHT_DIR{"_ViewSpaceLightDir"};
inline const Engine::PropertyId SHADER_SHADOW_VIEW{"_ShadowView"};
inline const Engine::PropertyId SHADER_SHADOW_PROJ{"_ShadowProj"};
inline const Engine::PropertyId SHADER_SHADOW_MAP{"_ShadowMap"};
inline const Engine::PropertyId SHADER_SHADOW_COLOR{"_ShadowColor"};
inline const Engine::PropertyId SHADER_SHADOW_BASE_TEX{"_ShadowBaseTex"};
inline const Engine::PropertyId SHADER_SHADOW_PROJ_PARAMS{"_ShadowProjParams"};
// The string is the general "_Radius", without any mention of blur, so another shader may well use
// that name for something else.
inline const Engine::PropertyId SHADER_BLUR_RADIUS{"_Radius"};
inline const Engine::PropertyId SHADER_SHADOW_INTENSITY{"_ShadowIntensity"};
// The property's name lists width, height and radius, although the constant mentions the radius
// alone.
inline const Engine::PropertyId SHADER_ROUND_CORNERS_RADIUS{"_WidthHeightRadius"};
inline const Engine::PropertyId SHADER_BKG_COLOR{"_BkgColor"};
inline const Engine::PropertyId SHADER_OUTLINE_COLOR{"_OutlineColor"};
inline const Engine::PropertyId SHADER_BUTTON_COLOR{"_ButtonColor"};
inline const Engine::PropertyId SHADER_EXTRA_DATA{"_ExtraData"};
inline const Engine::PropertyId SHADER_ICON_TEX2{"_IconTex2"};
inline const Engine::PropertyId SHADER_BUTTON2_FADE{"_Button2Fade"};
inline const Engine::PropertyId SHADER_ICON_TEX1{"_IconTex1"};
inline const Engine::PropertyId SHADER_BUTTON1_FADE{"_Button1Fade"};
inline const Engine::PropertyId SHADER_SIN_COS{"_SinCos"};
inline const Engine::PropertyId SHADER_FADE{"_Fade"};
inline const Engine::PropertyId SHADER_EXTRA_BUTTON{"_ExtraButton"};
inline const Engine::PropertyId SHADER_EXTRUSION_FACTOR{"_ExtrusionFactor"};
inline const Engine::PropertyId SHADER_OUTLINE_OFFSET{"_OutlineOffset"};
inline const Engine::PropertyId SHADER_TEXTURE_TRANSFORM{"_TexTransform"};
inline const Engine::PropertyId SHADER_COLOR_ON_BOTH_SIDES_FACTOR{"_ColorOnBothSidesFactor"};

// Shader names.
inline constexpr const char* SN_DP_FIRST_LAYER = "Hidden/FirstLayerThickShader";
inline constexpr const char* SN_DP_FIRST_LAYER_DEPTH = "Hidden/FirstLayerDepthShader";
inline constexpr const char* SN_DP_SECOND_LAYER = "Hidden/SecondLayerShader";
inline constexpr const char* SN_DP_BLEND = "Hidden/DpBlend";
inline constexpr const char* SN_EOP_BLEND = "Hidden/EopBlend";
inline constexpr const char* SN_DP_BLEND_GHOSTS = "Hidden/DpBlendGhosts";
inline constexpr const char* SN_DP_TRANSPARENT_OUTLINE = "Hidden/DpTransparentOutline";
inline constexpr const char* SN_DP_ARROW = "Hidden/DpArrow";
// The "_ST" pair are separate shaders from SN_DP_FIRST_LAYER and SN_DP_SECOND_LAYER, and their
// strings put "Dp" in front and end in "Standard", so neither set can be built from the other by
// adding a suffix.
inline constexpr const char* SN_DP_FIRST_LAYER_ST = "Hidden/DpFirstLayerStandard";
inline constexpr const char* SN_DP_SECOND_LAYER_ST = "Hidden/DpSecondLayerStandard";
inline constexpr const char* SN_SHADOW_MAP = "Hidden/ShadowMap";
inline constexpr const char* SN_SHADOW_COLOR = "Hidden/ShadowColor";
inline constexpr const char* SN_SHADOW_BASE = "Hidden/ShadowBase";
inline constexpr const char* SN_SHADOW_BASE2 = "Hidden/ShadowBase2";
inline constexpr const char* SN_SHADOW_BLUR = "Hidden/ShadowBlur";
// The string speaks of replacements where the constant speaks of opaque surfaces, so the two have
// to be matched here and not by guessing.
inline constexpr const char* SN_OPAQUE_WITH_SHADOWS = "Hidden/ShadowReplacements";
inline constexpr const char* SN_ADJUST_ALPHA = "Hidden/AdjustAlpha";
inline constexpr const char* SN_COLOR_CLEAR = "Hidden/ColorClear";
inline constexpr const char* SN_TEX_CLEAR = "Hidden/TexClear";
inline constexpr const char* SN_COPY_RECT = "Hidden/CopyRect";
inline constexpr const char* SN_BLIT_RECT = "Hidden/BlitRect";
inline constexpr const char* SN_BLEND_COPY = "Hidden/BlendCopy";
inline constexpr const char* SN_ROUNDED_CORNERS = "UI/RoundedCorners";
inline constexpr const char* SN_EOP_BACKGROUND = "Hidden/EopBackground";
inline constexpr const char* SN_ODR_OUTLINE = "Hidden/ODROutline";
inline constexpr const char* SN_FOIL_DOUBLE_SIDED = "Hidden/FoilDoubleSided";
inline constexpr const char* SN_FOIL_ONE_SIDED = "Hidden/FoilOneSided";
// The one-sided and double-sided foil shaders exist in three families: plain, TRP and URP. The TRP
// pair sits under "Custom/" while the others are under "Hidden/", so the group cannot be assumed
// when switching families.
inline constexpr const char* SN_TRP_FOIL_ONE_SIDED = "Custom/TRP_FoilOneSided";
inline constexpr const char* SN_TRP_FOIL_DOUBLE_SIDED = "Custom/TRP_FoilDoubleSided";
inline constexpr const char* SN_FUNCTION_ARROWS = "Unlit/FunctionArrow";
inline constexpr const char* SN_DECO_MASK = "Hidden/DecorationMask";
inline constexpr const char* SN_SSAO = "Hidden/SSAO_ComputeAO";
inline constexpr const char* SN_DOWNSAMPLE_DEPTH = "Hidden/DownsampleDepth";
inline constexpr const char* SN_SSAO_BLUR = "Hidden/SSAO_Blur";
inline constexpr const char* SN_SSAO_UPSAMPLE_BLEND = "Hidden/SSAO_UpsampleBlend";
inline constexpr const char* SN_COPY_DEPTH = "Hidden/CopyDepth";
inline constexpr const char* SN_STEP_CAMERA_AREA = "Hidden/StepCameraArea";
inline constexpr const char* SN_URP_FOIL_ONE_SIDED = "Hidden/URP_FoilOneSided";
inline constexpr const char* SN_URP_FOIL_DOUBLE_SIDED = "Hidden/URP_FoilDoubleSided";

// Shader keywords.
inline constexpr const char* KW_NORMALMAP = "_NORMALMAP";
inline constexpr const char* KW_GLITTER = "_GLITTER";
// In standard-style shaders the alpha test, blend and premultiply keywords exclude one another,
// and an opaque material has none of the three. Turn the old one off when turning another on.
inline constexpr const char* KW_ALPHATEST_ON = "_ALPHATEST_ON";
inline constexpr const char* KW_ALPHABLEND_ON = "_ALPHABLEND_ON";
inline constexpr const char* KW_ALPHAPREMULTIPLY_ON = "_ALPHAPREMULTIPLY_ON";
// This keyword is negative: enabling it removes the highlights, and disabling it brings them back.
inline constexpr const char* KW_SPECULARHIGHLIGHTS_OFF = "_SPECULARHIGHLIGHTS_OFF";
inline constexpr const char* KW_FOIL_EFFECT = "FOIL_EFFECT";
inline constexpr const char* KW_USE_OUTLINE = "USE_OUTLINE";
// The numbers do not follow those of the textures. Layer textures run from 0 to 3, while the
// keywords are for 3 and 4, so do not compute one from the other.
inline constexpr const char* KW_USE_LAYER3 = "USE_LAYER3";
inline constexpr const char* KW_USE_LAYER4 = "USE_LAYER4";
inline constexpr const char* KW_KEEP_ALPHA = "KEEP_ALPHA";
inline constexpr const char* KW_BLEND_BACKGROUND = "BLEND_BACKGROUND";
inline constexpr const char* KW_USE_FADE = "USE_FADE";
inline constexpr const char* KW_USE_GHOSTS = "USE_GHOSTS";
inline constexpr const char* KW_USE_DECO_OFFSET = "USE_DECO_OFFSET";
inline constexpr const char* KW_EXTRUDE_ALONG_NORMALS = "EXTRUDE_ALONG_NORMALS";
inline constexpr const char* KW_EXTRUDE_ALONG_VIEW = "EXTRUDE_ALONG_VIEW";
inline constexpr const char* KW_USE_PAINT_CUTOUT = "USE_PAINT_CUTOUT";

// Pieces of material names.
inline constexpr const char* MP_SHARED = "shared";
inline constexpr const char* MP_DECORATION = "decoration_";
inline constexpr const char* MP_PAINT = "_paint_";
inline constexpr const char* MP_SHELL = "_shell";
// Lower case, unlike "Knobs" in COMMON_PARTS_NAMES, so a case-sensitive search for one does not
// find the other.
inline constexpr const char* MP_KNOBS = "knobs";
inline constexpr const char* MP_TUBES_PINS = "tubespins";
inline constexpr const char* MP_SURFACE = "_surface_";
inline constexpr const char* MP_FLASHING = "_flashing";
inline constexpr const char* MP_STENCIL = "_stencil";
inline constexpr const char* MP_MARK = "_mark_";
inline constexpr const char* MP_GLOW = "_glow_";
// The constant is spelled with "GRAY" but the text with "grey"; a search for "_grayscale" finds
// nothing.
inline constexpr const char* MP_GRAYSCALE = "_greyscale";
inline constexpr const char* MP_GHOST = "_ghost";
inline constexpr const char* MP_BAG = "_bag";

inline constexpr const char* SKELETON_NAME = "Rig/Skeleton";
// The elements are deduced as const char*, so == between one of them and another C string compares
// addresses. Compare through std::string or std::string_view to test the text.
inline constexpr std::array COMMON_PARTS_NAMES{"Knobs", "Pins", "Tubes"};
// With ordinary alpha blending, 0.25 lets three quarters of what lies behind show through.
inline constexpr float N_GHOST_ALPHA = 0.25f;
// A float so that a ratio keeps its fraction: a width of 960 gives 960 / 640 = 1.5, where whole
// numbers would give 1.
inline constexpr float BASE_WIDTH_FOR_OUTLINE = 640;
// Stored as a float although stencil values are whole numbers; 1 is exact in a float, so nothing
// is lost in converting it.
inline constexpr float SELECTION_STENCIL_ID = 1;
inline constexpr int BrickCountForLongInTransition = 10;
inline constexpr int StepCountForLongInTransition = 5;
inline constexpr float SmallTransitionTargetX = 0.25f;
inline constexpr float SmallTransitionTargetY = 0.4f;
// The low and high variants differ in the last word only. Neither path has a file extension.
inline constexpr const char* NPS_RESOURCE_VIDEO_LOW = "NpsVideo/Get_Parents_01_Music_And_SFX_low";
inline constexpr const char* NPS_RESOURCE_VIDEO_HIGH = "NpsVideo/Get_Parents_01_Music_And_SFX_high";
// A fraction in spite of the word percentage: 0.2 of a height of 1080 is 216. Writing 20 here
// would mean twenty screen heights.
inline constexpr float ORTHO_MAX_PERCENTAGE_OF_SCREEN_HEIGHT_FOR_FRAME = 0.2f;
// Four times the plain horizontal minimum of 0.05 below.
inline constexpr float ORTHO_MIN_HORIZONTAL_SPACE_FOR_CHECKMARK = 0.2f;
inline constexpr float ORTHO_MIN_HORIZONTAL_SPACE = 0.05f;
inline constexpr float ORTHO_MIN_VERTICAL_SPACE = 0.05f;
inline constexpr float ORTHO_FRAME_HORIZONTAL_SIZE = 0.3f;
inline constexpr float ORTHO_FRAME_VERTICAL_SIZE = 0.2f;
inline constexpr float ORTHO_FADE_ANIMATION_DURATION = 0.8f;

} // namespace QudaPlatform::Constants
