/*
 * Gives broken instruction files to the factories and checks that they are refused with the
 * expected exception and one fatal log line. Small builders wrap a faulty fragment in the markup
 * around it, so that a case shows little more than its fault. ExpectRefused then runs a table of
 * such files with their messages, while a log delegate set up by the fixture collects the fatal
 * lines. The closing tests go beyond single faults: extreme nesting, a file cut short, and a
 * sample file whose values are spoilt one by one.
 */
#include <fmt/format.h>

#include "ReaderTest.h"
#include "engine/xml/Xml.h"
#include "framework/logging/MekLibLog.h"

namespace Testing {
namespace {

using Engine::FormatException;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// The two versions differ in their ids: 7.0 files need whole numbers, so a missing one is reported
// as -1, while 9.0 files take texts and report an empty UUID.
constexpr ZemoraVersion NUMBERED{7, 0};
constexpr ZemoraVersion NEWEST{9, 0};

/// A file and the message with which it is refused.
using Case = std::pair<std::string, std::string>;

// The surrounding step already has the id 1, so a step inside the content needs another id unless
// the clash is what the case is about.
std::string InStep(ZemoraVersion version, const std::string& content) {
    return FileWithSteps(version, "<Steps><Step id='1'>" + content + "</Step></Steps>");
}

// Part 11 is the explosion's only part. A fragment that names part 12 therefore speaks of a part
// outside it.
std::string InExplosion(const std::string& content) {
    return InStep(NEWEST, "<Explode id='1'><Part partRef='11'/>" + content + "</Explode>");
}

std::string WithSection(const std::string& section) { return FileWithSteps(NEWEST, "<Steps/>", section); }

// Brick and part share the id 1 without a clash, because ids have to differ only within one kind.
std::string WithPart(const std::string& attributes) {
    return FileWithBricks(NEWEST, "<Brick id='1'><Part id='1' " + attributes + "/></Brick>");
}

class MalformedFile : public testing::Test {
protected:
    MalformedFile() {
        // Nothing here removes the delegate, so it captures a share in the list and not the
        // fixture. If it is called after its test has ended, it still writes to a live list, and
        // not to that of the next test.
        Log::AddDelegate([lines = FatalLines](Log::Severity severity, const std::string& message) {
            if (severity == Log::Severity::Fatal) lines->push_back(message);
        });
    }

    // Pass Error when something other than a FormatException is expected. An exception derived
    // from Error matches too, since the matcher catches by reference.
    template <class Error = FormatException>
    void ExpectRefused(const std::vector<Case>& cases) {
        for (const auto& [file, message] : cases) {
            // The nested file runs to hundreds of thousands of characters, so a failure shows just
            // the beginning.
            SCOPED_TRACE(file.substr(0, 2000));
            FatalLines->clear();
            // A major version that no file has. Finding it unchanged below shows that a refused
            // file does not report its version to the caller.
            ZemoraVersion version{-1, -1};
            // The exception's text must equal the message in full; the log line need only contain
            // it after its prefix.
            EXPECT_THAT([&] { BuildingExperienceFactory::Create(file, version); },
                        testing::ThrowsMessage<Error>(message));
            // Exactly one line is allowed, so a refusal that goes unlogged or is logged at two
            // levels fails.
            EXPECT_THAT(*FatalLines,
                        ElementsAre(AllOf(StartsWith("Failed to load building experience: "), HasSubstr(message))));
            EXPECT_EQ(version.Major, -1);
        }
    }

    // Although declared below the constructor, this is initialised before the constructor's body
    // runs, so the delegate captures a real list. The pointer is const, but the list behind it is
    // cleared and filled.
    const std::shared_ptr<std::vector<std::string>> FatalLines = std::make_shared<std::vector<std::string>>();
};

// Support is decided by major and minor together: 5.3 and 5.15 are refused here, while other tests
// read 5.4 and 5.14. A missing versionMajor counts as 0, hence the 0.2.
TEST_F(MalformedFile, OfAnUnsupportedVersion) {
    ExpectRefused<VersionException>({{CartFile({10, 0}), "Unsupported ZEMORA version 10.0"},
                                     {CartFile({5, 3}), "Unsupported ZEMORA version 5.3"},
                                     {CartFile({5, 15}), "Unsupported ZEMORA version 5.15"},
                                     {"<ZEMORA versionMinor='2'/>", "Unsupported ZEMORA version 0.2"}});
}

// Which element is missed first depends on the version: 9.0 looks for BuildingInstructions around
// the instruction, 7.0 for BuildingInstruction itself.
TEST_F(MalformedFile, WithoutARequiredElement) {
    ExpectRefused({
        {"<Other/>", "Required XML tag not found ZEMORA"},
        {InstructionsDocument(NEWEST, ""), "Required XML tag not found BuildingInstructions"},
        {InstructionsDocument(NEWEST, "<BuildingInstructions/>"), "Required XML tag not found BuildingInstruction"},
        {InstructionsDocument(NUMBERED, ""), "Required XML tag not found BuildingInstruction"},
        {FileWithSteps({5, 6}, ""), "Required XML tag not found Steps"},
        {WithSection("<BIGraph/>"), "A BI Graph must have a single root node"},
        {WithSection("<BIGraph><ChoiceNode id='1'/></BIGraph>"), "The root of a BI Graph must be a GraphNode"},
    });
}

// A blank uuid counts as empty, and in 7.0 files a uuid does not replace the number. In the last
// case the first brick answers to both its id 1 and its uuid 2, so the second brick finds the id 2
// taken.
TEST_F(MalformedFile, WithAnEmptyOrRepeatedId) {
    ExpectRefused({
        {InstructionsDocument(NEWEST, "<Cameras><Camera/></Cameras>"), "Empty UUID for camera"},
        {FileWithBricks(NEWEST, "<Brick uuid=' '/>"), "Empty UUID for brick"},
        {FileWithBricks(NUMBERED, "<Brick uuid='a'/>"), "Invalid refId for brick: -1"},
        {FileWithBricks(NUMBERED, "<Brick id='1'><Part/></Brick>"), "Invalid refId for part: -1"},
        {FileWithBricks(NEWEST, "<Brick id='1'><Part uuid=' '/></Brick>"), "Empty UUID for part"},
        {FileWithBricks(NEWEST, "<Brick id='1'><Part id='1'><Bone/></Part></Brick>"), "Empty UUID for bone"},
        {FileWithBricks(NUMBERED, "<Brick id='1'><Part id='1'><Bone uuid='a'/></Part></Brick>"),
         "Invalid refId for bone: -1"},
        {InstructionsDocument(NUMBERED, "<Cameras><Camera uuid='a'/></Cameras>"), "Invalid refId for camera: -1"},
        {InstructionsDocument(NEWEST, "<BuildingInstructions><BuildingInstruction/></BuildingInstructions>"),
         "Empty UUID for building instruction"},
        {FileWithSteps(NEWEST, "<Steps><Step/></Steps>"), "Empty UUID for step"},
        {FileWithSteps(NUMBERED, "<Steps><Step uuid='a'/></Steps>"), "Invalid refId for step: -1"},
        {InStep(NUMBERED, "<SubBuild uuid='a'/>"), "Invalid refId for subbuild: -1"},
        {InStep(NEWEST, "<SubBuild/>"), "Empty UUID for subbuild"},
        {InStep(NEWEST, "<Explode/>"), "Empty UUID for explode"},
        {InStep(NUMBERED, "<Explode uuid='a'/>"), "Invalid refId for explode: -1"},
        {WithSection("<BIGraph><GraphNode/></BIGraph>"), "Empty UUID for BI graph node"},
        {InStep(NEWEST, "<SubBuild id='1'><Step id='1'/></SubBuild>"), "The id '1' is defined twice"},
        {FileWithBricks(NUMBERED, "<Brick id='1' uuid='2'/><Brick id='2'/>"), "The id '2' is defined twice"},
    });
}

// A taken id is found a little after its element is read; the error stays that of the first fault in the file.
TEST_F(MalformedFile, WithARepeatedIdBeforeAnotherFault) {
    // Both ends are included: bricks(3, 4) gives b3 and b4.
    const auto bricks = [](int first, int last) {
        std::string xml;
        for (int id = first; id <= last; ++id) xml += fmt::format("<Brick id='b{}'/>", id);
        return xml;
    };
    // In the third case p1 repeats before b1 does, so bricks and parts have to be judged in one
    // common order. In the long files b3 and b4 both come back after b30; b3 is the earlier fault
    // and must be named whether the file ends at b60 or goes on to the faulty b61.
    ExpectRefused({
        {FileWithBricks(NEWEST, "<Brick id='b1'/><Brick id='b1'/><Brick id='b2' designID='7'/>"),
         "The id 'b1' is defined twice"},
        {FileWithBricks(NEWEST, "<Brick id='b1'/><Brick id='b1'/><Brick uuid=' '/>"), "The id 'b1' is defined twice"},
        // Across kinds, in the order of the file.
        {FileWithBricks(NEWEST, "<Brick id='b1'><Part id='p1'/></Brick><Brick id='b2'><Part id='p1'/></Brick>"
                                "<Brick id='b1'/>"),
         "The id 'p1' is defined twice"},
        // Both found while later bricks are read, and neither at the end.
        {FileWithBricks(NEWEST, bricks(1, 30) + bricks(3, 4) + bricks(31, 60)), "The id 'b3' is defined twice"},
        {FileWithBricks(NEWEST, bricks(1, 30) + bricks(3, 4) + bricks(31, 60) + "<Brick id='b61' designID='7'/>"),
         "The id 'b3' is defined twice"},
    });
}

// In the second graph case a node 99 is in the file, but beside the root and not below it, so the
// edge cannot reach it. A blank reference is not an unknown one: it is reported as nothing
// specified. Bones are counted from 0, and a deformed Bone without an index means bone 0, which is
// why two of them clash.
TEST_F(MalformedFile, WithADanglingReference) {
    const std::string undefined = "The id '99' is not defined";
    ExpectRefused({
        {InStep(NUMBERED, "<ExtraView cameraRef='99'/>"), undefined},
        {InStep(NUMBERED, "<Explode id='1' parentRef='99'/>"), undefined},
        {InStep(NEWEST, "<MultiBuild masterSubBuildRef='99'/>"), undefined},
        {FileWithSteps(
             NEWEST,
             "<Steps/><VisibilityRanges><VisibilityRange visibilityState='Out' endStepRef='99'/></VisibilityRanges>"),
         undefined},
        {WithSection("<BIGraph><BINode id='1' buildingInstructionRef='99'/></BIGraph>"), undefined},
        {WithSection(
             "<BIGraph><GraphNode id='1'><Dependency successorRef='99'/></GraphNode><BINode id='99'/></BIGraph>"),
         undefined},
        {FileWithSteps(NEWEST, "<Configuration><Part partRef='99'/></Configuration>"),
         "The overridden part '99' is not defined"},
        {FileWithSteps(NEWEST, "<Configuration><Bone/></Configuration>"), "The overridden bone '' is not defined"},
        {InStep(NEWEST, "<MultiBuild masterSubBuildRef=' '/>"), "Invalid multibuild - no master specified"},
        {InStep(NUMBERED, "<MultiBuild><MultiBuildBrick/></MultiBuild>"),
         "Invalid multibuild - no actual brick specified"},
        {InStep(NEWEST, "<MultiBuild><MultiBuildBrick actualBrickRef='1'/></MultiBuild>"),
         "Invalid multibuild - no original brick specified"},
        {InExplosion("<PartVariant partRef='12'/>"), "The part '12' is not in its explosion"},
        {InExplosion("<Arrow/>"), "The bone '' of an arrow is not in its explosion"},
        {InExplosion("<PartDeformation type='Flex' partRef='11'><Bone index='1'/></PartDeformation>"),
         "The part '11' has no bone 1 to deform"},
        {InExplosion("<PartDeformation type='Flex' partRef='11'><Bone/><Bone/></PartDeformation>"),
         "Bone 0 of the part '11' is deformed twice"},
    });
}

// The brick reference 2147483648 is one more than the largest 32-bit int, so it is out of range
// and not badly formed. The decoration 1234 lacks the underscore that parts sheet from sticker.
TEST_F(MalformedFile, WithABadValue) {
    ExpectRefused({
        {WithPart("designID='12;3;4'"), "Invalid identifier 12;3;4"},
        {WithPart("partType='3'"), "String (3) is not an encoded enum of type (Tavo.MekLib.Part+Type)"},
        {WithPart("partType='Sticker' designID='4;A'"),
         "Sticker parts must contain exactly one decoration: Identifier, Id:4, Revision:A has invalid decorations: 0"},
        {WithPart("partType='Sticker' decoration='1234:top'"),
         "Sticker image id is not in the expected format <stickersheetid>_<stickernumber> 1234"},
        {WithSection("<Configurations><Configuration/></Configurations>"),
         "String () is not an encoded enum of type (Tavo.MekLib.ConfigType)"},
        {InStep(NEWEST, "<ExtraView cameraType='Wide'/>"),
         "String (Wide) is not an encoded enum of type (Tavo.MekLib.Internal.BICamera+Type)"},
        {InStep(NUMBERED, "<ExtraView originRef='None'/>"), "The text 'None' is not in a correct format."},
        {InStep(NUMBERED, "<In brickRef='2147483648'/>"), "The number '2147483648' is out of range."},
        {FileWithSteps(NEWEST, "<Steps><CameraFittingRange/></Steps>"), "Required Attribute not found range"},
        {FileWithSteps(NEWEST, "<Steps><CameraFittingRange range='1,2,3'/></Steps>"),
         "Must have two integers for the range"},
        {FileWithSteps(NEWEST, "<Steps><CameraFittingRange range='4,3'/></Steps>"),
         "Beginning of range must not be after the end"},
    });
}

// The subbuilds nest in the XML itself and are stopped by the parser's limit of 256. The
// explosions lie side by side and nest only through parentRef, 1 in 0, 2 in 1 and so on, so the
// reader needs a limit of its own. That limit also ends the last case, where an explosion is its
// own parent.
TEST_F(MalformedFile, NestedDeepEnoughToOverflowTheStack) {
    std::string opening, closing, chain = "<Explode id='0'/>";
    for (int level = 1; level <= 20'000; ++level) {
        // The s keeps the inner steps from clashing with the outer step 1.
        opening += fmt::format("<SubBuild id='{0}'><Step id='s{0}'>", level);
        closing += "</Step></SubBuild>";
        chain += fmt::format("<Explode id='{}' parentRef='{}'/>", level, level - 1);
    }
    ExpectRefused({{InStep(NEWEST, opening + closing), "Invalid XML: elements nest more than 256 deep."},
                   {InStep({5, 4}, chain), "Explosions nest too deeply"},
                   {InStep({5, 4}, "<Explode id='1' parentRef='1'/>"), "Explosions nest too deeply"}});
}

TEST_F(MalformedFile, ThatIsCutShortCarriesTheXmlError) {
    try {
        ModelFactory::Create(CartFile(NEWEST).substr(0, 500));
        // FAIL leaves the test at once, so the log is checked only after a refusal.
        FAIL() << "The file was accepted";
    } catch (const FormatException& error) {
        // Callers catch a FormatException and can still reach the parser's error inside it.
        EXPECT_TRUE(Engine::ExceptionAs<Engine::XmlException>(error.InnerException()));
    }
    EXPECT_THAT(*FatalLines, ElementsAre(StartsWith("Failed to load model: ")));
}

// Either outcome is accepted as long as the log agrees: no fatal line for a file that is read, one
// for a file that is refused. An exception of another type escapes the handlers and fails the
// test.
TEST_F(MalformedFile, WithAnyOneValueSpoiltIsReadOrRefusedCleanly) {
    for (const ZemoraVersion version : {ZemoraVersion{5, 4}, NUMBERED, NEWEST}) {
        const std::string file = CartFile(version);
        // Values are found by an equals sign and a double quote, so this relies on the sample file
        // using double quotes.
        for (auto start = file.find("=\""); start != std::string::npos; start = file.find("=\"", start + 1)) {
            for (const char* value : {"", "2"}) {
                // With the equals sign at 10, the value starts at 12; if its closing quote is at
                // 14, the length is 14 - 10 - 2 = 2.
                const auto length = file.find('"', start + 2) - start - 2;
                FatalLines->clear();
                try {
                    // Works on a fresh copy, so one value at a time is spoilt and the positions
                    // found in the file stay right.
                    BuildingExperienceFactory::Create(std::string(file).replace(start + 2, length, value));
                    EXPECT_THAT(*FatalLines, IsEmpty());
                } catch (const VersionException&) {
                    EXPECT_EQ(FatalLines->size(), 1u);
                } catch (const FormatException&) {
                    EXPECT_EQ(FatalLines->size(), 1u);
                }
            }
        }
    }
}

} // namespace
} // namespace Testing
