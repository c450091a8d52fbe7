/*
 * Checks that XML written through the helpers survives a round trip to disk, and that offline
 * files are read only from their own folder.
 */
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/FileHelpers.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {
namespace {

TEST(FileHelpers, WrittenXmlIsIndentedAndReadsBack) {
    Bytes stream;
    XmlWriter writer = Utils::CreateXmlWriter(stream, true);
    writer.WriteStartElement("Model");
    writer.WriteStartElement("Brick");
    // Both the bracket and the line break must be escaped: a parser turns a raw line break in an
    // attribute into a space.
    writer.WriteAttribute("note", "a<b\nc");
    writer.WriteEndElement();
    writer.WriteEndElement();
    // An XML document has one root, and Model is already closed.
    EXPECT_THROW(writer.WriteStartElement("Second"), InvalidOperationException);
    Utils::WriteXmlToFile(stream, "model");

    const std::string text = Files::ReadText(Folders::Data() / "Resources" / "model.xml");
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<Model>\n\t<Brick"));
    EXPECT_EQ(GetXmlDocument(text).Root().Child("Brick").Attribute("note"), "a<b\nc");
}

TEST(FileHelpers, OfflineFilesStayInTheirFolder) {
    const Testing::LogCapture log;
    Files::WriteText(Folders::Data() / "secret", "x");
    Files::WriteText(Folders::Data() / "OfflineFiles" / "open", "y");
    EXPECT_EQ(Utils::LoadFileBytes("open"), ToBytes("y"));
    // The file exists one level up, so the exception comes from leaving the folder and not from a
    // missing file.
    EXPECT_THROW(Utils::LoadFileBytes("../secret"), IOException);
    EXPECT_THROW(Utils::CreateFileSystemBundle("missing"), IOException);
    EXPECT_EQ(log.CountOf("Missing asset bundle"), 1);
}

} // namespace
} // namespace QudaPlatform
