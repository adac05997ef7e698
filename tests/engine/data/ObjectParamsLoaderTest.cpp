/*
 * Exercises the loader that turns the param entries of an XML file into calls on overridable
 * hooks. A recording subclass flattens these calls into strings, so the tests compare content and
 * order in one step. Files come from a temporary pack or a temporary game folder, which covers
 * path formats, lookup order between the two sources, and the warnings and results for files that
 * can't be used.
 */
#include "engine/data/ObjectParamsLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "engine/data/Strings.h"
#include "tests/support/Packs.h"

namespace {

using testsupport::ScopedGameFolder;
using testsupport::ScopedPack;

class RecordingLoader : public ObjectParamsLoader {
public:
    // An entry becomes "name=value|param". Missing attributes arrive as empty strings, so a bare
    // param element gives "=|".
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override {
        calls.push_back(name + "=" + value + "|" + param);
        return true;
    }
    void OnParamElement(const std::string& name, const std::string&, const std::string&,
                        const TiXmlElement& element) override {
        // Child elements are what element hooks are for; record them after the entry.
        for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            // Only the element names of direct children are kept, so an entry x with two profile
            // children adds "x>profile" twice.
            calls.push_back(name + ">" + child->Value());
        }
    }
    std::vector<std::string> calls;
};

// Wraps the entries in the object and object_params elements the loader looks for; without them a
// file yields no calls.
std::string ParamsFile(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>\n<object_params>\n" + entries +
           "</object_params>\n</object>\n";
}

// Capture starts on construction and ends only in Take, so call Take once for each object. gtest
// allows one stderr capture at a time.
struct StderrCapture {
    StderrCapture() { testing::internal::CaptureStderr(); }
    std::string Take() { return testing::internal::GetCapturedStderr(); }
};

TEST(ObjectParamsLoader, EntriesFromThePackInFileOrder) {
    // The file mixes a foreign element, a repeated name and an entry without attributes. The
    // foreign element is skipped, while both x entries are reported separately, in file order.
    ScopedPack pack({{u"data\\anim\\particles\\hint.xml",
                      ParamsFile("<param name=\"x\" value=\"1\" param=\"a\"/>\n"
                                 "<param name=\"font\" value=\"Шрифт.xml\"/>\n"
                                 "<other name=\"skipped\"/>\n"
                                 "<param name=\"x\" value=\"2\" param=\"b\"><profile id=\"1\"/><profile/></param>\n"
                                 "<param/>\n")}});
    RecordingLoader loader;
    // The default format, forward slashes and a different case all reach the same entry.
    EXPECT_EQ(loader.PathFormat(), u"DATA\\anim\\%s");
    ASSERT_TRUE(loader.ParseParams(u"particles/hint.xml"));
    const std::vector<std::string> expected = {"x=1|a", "font=Шрифт.xml|", "x=2|b", "x>profile", "x>profile", "=|"};
    EXPECT_EQ(loader.calls, expected);
}

TEST(ObjectParamsLoader, LooseFileAndFormatRules) {
    ScopedGameFolder folder;
    // Written with other letter case than the request below uses, so the disk lookup has to match
    // names without regard to case.
    folder.Dir().WriteFile("Data/Scr_Eng/Level_Init_Params.xml", ParamsFile("<param name=\"disk\" value=\"1\"/>"));
    folder.Dir().WriteFile("Data/Scr_Eng/both.xml", ParamsFile("<param name=\"disk\" value=\"1\"/>"));
    ScopedPack pack({{u"data\\scr_eng\\both.xml", ParamsFile("<param name=\"pack\" value=\"1\"/>")}});

    RecordingLoader loader;
    // The file name replaces %s in the format, and the format stays stored in the loader for later
    // calls.
    ASSERT_TRUE(loader.LoadParams(u"level_init_params.xml", u"data/scr_eng/%s"));
    EXPECT_EQ(loader.calls, std::vector<std::string>{"disk=1|"});

    // An empty format keeps the last one; the pack's copy is read before the disk's.
    loader.calls.clear();
    ASSERT_TRUE(loader.LoadParams(u"both.xml", u""));
    EXPECT_EQ(loader.PathFormat(), u"data/scr_eng/%s");
    EXPECT_EQ(loader.calls, std::vector<std::string>{"pack=1|"});
}

TEST(ObjectParamsLoader, AbsoluteFormatReadsThePerUserFolder) {
    testsupport::TempDir userFolder;
    userFolder.WriteFile("profiles.xml", ParamsFile("<param name=\"profile\" value=\"Anna\"/>"));
    RecordingLoader loader;
    // The folder is a full path, so the result does not depend on the game folder or on a pack.
    const std::u16string format = WideFromUtf8(userFolder.Path().string() + "/%s");
    ASSERT_TRUE(loader.LoadParams(u"profiles.xml", format));
    EXPECT_EQ(loader.calls, std::vector<std::string>{"profile=Anna|"});
    StderrCapture err;
    // The name climbs out of the folder given by the format, and the load is expected to fail.
    // Capturing keeps the warning out of the test output.
    EXPECT_FALSE(loader.ParseParams(u"../profiles.xml"));
    err.Take();
}

TEST(ObjectParamsLoader, BadFiles) {
    ScopedGameFolder folder;
    // Absent from the pack below, so this one is read from disk and covers malformed XML on the
    // loose file path; the other malformed file covers the pack path.
    folder.Dir().WriteFile("DATA/anim/broken_disk.xml", "<object><object_params><param name=\"a\"></object>");
    ScopedPack pack({
        {u"DATA\\anim\\broken_pack.xml", "<object><object_params><param name=\"a\"/></object_params>"},
        {u"DATA\\anim\\empty_pack.xml", ""},
        {u"DATA\\anim\\no_params.xml", "<object><other/></object>"},
        {u"DATA\\anim\\other_root.xml", "<settings><object_params><param name=\"a\"/></object_params></settings>"},
    });
    struct Case {
        const char16_t* file;
        bool result;
        const char* warning; // the file named on the one warning line; null for silence
    };
    const Case cases[] = {
        {u"missing.xml", false, "DATA\\anim\\missing.xml"},
        {u"broken_pack.xml", false, "DATA\\anim\\broken_pack.xml"},
        {u"empty_pack.xml", false, "DATA\\anim\\empty_pack.xml"},
        {u"broken_disk.xml", false, "DATA\\anim\\broken_disk.xml"},
        // Well-formed but without entries: nothing to hand over, and nothing wrong.
        {u"no_params.xml", true, nullptr},
        {u"other_root.xml", true, nullptr},
    };
    for (const Case& c : cases) {
        RecordingLoader loader;
        StderrCapture capture;
        // The warning is null for the silent cases; gtest prints a null character pointer as
        // "(null)" in a failure message.
        EXPECT_EQ(loader.ParseParams(c.file), c.result) << c.warning;
        const std::string err = capture.Take();
        EXPECT_TRUE(loader.calls.empty());
        if (c.warning) {
            EXPECT_NE(err.find(c.warning), std::string::npos) << err;
            // Counting line ends proves that a failed load warns exactly once, not once per place
            // it looked in.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

} // namespace
