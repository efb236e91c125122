/*
 * Runs the presets functions against a real file in a temporary folder and compares what they
 * leave there, mostly byte for byte. The fixture supplies just the path; a test makes the file
 * itself with Store or CreateNewPreset, or lets a first call do it. TestNewNumbre looks the text
 * up among the stored numbers and either leaves the file alone or adds a NUMBER key and updates
 * NUMBER_PHONE, which ReadPhoneList then follows from the highest index down. Refused input and
 * failed writes show as exceptions, and the tests then check that the old bytes are still there.
 */
#include "proto/presets/PresetFile.h"

#include "RowName.h"
#include "TempFolder.h"
#include "proto/presets/FileOpen.h"
#include "proto/presets/IniFile.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace skz {
namespace {

using namespace std::string_literals;
using Numbers = std::vector<std::string>;

// The exact bytes of a newly created file. Several tests compare against it to prove that a call
// wrote nothing, so a change to the default contents has to be made here too.
const std::string NEW_FILE = "[PHONE]\r\n"
                             "NUMBER1=0501234567\r\n"
                             "NUMBER_PHONE=1\r\n"
                             "\r\n"
                             "[USSD_PHONE]\r\n"
                             "USSD_balans=*101#\r\n";

// The order of a directory iteration is unspecified, so a result can be compared directly only
// while one name is expected, as the callers here do. A leftover temporary file would show up as a
// second name.
std::vector<std::string> FolderContent(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class PresetFile : public ::testing::Test {
protected:
    std::string Bytes() const { return test::ReadBytes(preset); }
    void Store(std::string_view bytes) const { test::WriteBytes(preset, bytes); }
    // Reads one key of section PHONE straight from the file, so that a test can check a single
    // stored value without going through the list logic.
    std::optional<std::string> Stored(std::string_view key) const {
        return IniFile::Load(preset).Read("PHONE", key);
    }

    test::TempFolder folder;
    // Initialised from folder, so it must stay declared after it. This builds a path and creates
    // no file.
    std::filesystem::path preset = folder / "Preset.ini";
};

// Listing a missing file has a side effect: it writes the default file first. The folder check
// shows that nothing else stays beside it.
TEST_F(PresetFile, FirstStartCreatesTheFileAndListsTheDefaultNumber) {
    EXPECT_EQ(ReadPhoneList(preset), Numbers{std::string(DEFAULT_PHONE_NUMBER)});
    EXPECT_EQ(Bytes(), NEW_FILE);
    EXPECT_EQ(FolderContent(folder.Path()), Numbers{"Preset.ini"});
}

// The bare LF line ends would turn into CRLF if listing rewrote the file, so equal bytes prove
// that it only reads.
TEST_F(PresetFile, ListingLeavesAnExistingFileAsItIs) {
    const std::string text = "[PHONE]\nNUMBER1=111\nNUMBER_PHONE=1\n";
    Store(text);
    EXPECT_EQ(ReadPhoneList(preset), Numbers{"111"});
    EXPECT_EQ(Bytes(), text);
}

TEST_F(PresetFile, AMissingKeyShowsAsOne) {
    Store("[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=3\r\nNUMBER3=333\r\n");
    // The count 3 is followed downwards: NUMBER3 gives 333, the absent NUMBER2 gives "1", NUMBER1
    // gives 111. The parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{"333", "1", "111"}));
    // Without a count the list holds one entry, the count's default.
    Store("[PHONE]\r\nNUMBER2=222\r\n");
    EXPECT_EQ(ReadPhoneList(preset), Numbers{"1"});
}

// Section and key names match in any case, and blanks around names and values are dropped. One
// pair of single or double quotes is removed as well, but blanks inside the quotes belong to the
// value, as NUMBER3 shows.
TEST_F(PresetFile, ReadsHandEditsWithOddCaseBlanksAndQuotes) {
    Store("  [ phone ]  \n"
          "number_phone = '3'\n"
          " Number1 =  \"0501234567\" \n"
          "nUmBeR2 = 0661234567  \n"
          "NUMBER3=\" 0671234567 \"\n");
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{" 0671234567 ", "0661234567", "0501234567"}));
}

TEST_F(PresetFile, AFileWithAByteOrderMarkOrCrLineEndsReadsAndGrowsLikeACleanOne) {
    const std::string clean = "[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=2\r\nNUMBER2=222\r\n\r\n"
                              "[USSD_PHONE]\r\nUSSD_balans=*101#\r\n";
    std::string crOnly = clean;
    // With every LF gone, the CR that stood before it is left as the sole line end.
    std::erase(crOnly, '\n');
    const std::string mark = "\xEF\xBB\xBF";
    // All three variants must read the same and, after one addition, end in the same bytes: the
    // mark is gone and each line ends in CRLF. Were the mark taken as part of the first line,
    // section PHONE would not be found.
    for (const std::string& text : {mark + clean, crOnly, mark + crOnly}) {
        Store(text);
        EXPECT_EQ(ReadPhoneList(preset), (Numbers{"222", "111"})) << text;
        TestNewNumbre(preset, "333");
        EXPECT_EQ(Bytes(), "[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=3\r\nNUMBER2=222\r\n"
                           "NUMBER3=333\r\n\r\n[USSD_PHONE]\r\nUSSD_balans=*101#\r\n")
            << text;
        EXPECT_EQ(ReadPhoneList(preset), (Numbers{"333", "222", "111"})) << text;
    }
}

// A write normalises the whole file, including lines it has no reason to change, such as those of
// USSD_PHONE.
TEST_F(PresetFile, WritesCrLfLineEnds) {
    Store("[PHONE]\nNUMBER1=111\nNUMBER_PHONE=1\n\n[USSD_PHONE]\nUSSD_balans=*101#\n");
    TestNewNumbre(preset, "222");
    EXPECT_EQ(Bytes(), "[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=2\r\nNUMBER2=222\r\n\r\n"
                       "[USSD_PHONE]\r\nUSSD_balans=*101#\r\n");
}

// The count is updated on its own line, while the new key goes to the end of the PHONE entries,
// before the blank line that separates the next section. The second addition shows that NUMBER3
// follows NUMBER2 and not the count.
TEST_F(PresetFile, AppendsAfterTheLastNumberAndKeepsTheCountInItsPlace) {
    CreateNewPreset(preset);
    TestNewNumbre(preset, "0661234567");
    EXPECT_EQ(Bytes(), "[PHONE]\r\n"
                       "NUMBER1=0501234567\r\n"
                       "NUMBER_PHONE=2\r\n"
                       "NUMBER2=0661234567\r\n"
                       "\r\n"
                       "[USSD_PHONE]\r\n"
                       "USSD_balans=*101#\r\n");
    TestNewNumbre(preset, "0671234567");
    EXPECT_EQ(Bytes(), "[PHONE]\r\n"
                       "NUMBER1=0501234567\r\n"
                       "NUMBER_PHONE=3\r\n"
                       "NUMBER2=0661234567\r\n"
                       "NUMBER3=0671234567\r\n"
                       "\r\n"
                       "[USSD_PHONE]\r\n"
                       "USSD_balans=*101#\r\n");
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{"0671234567", "0661234567", "0501234567"}));
    EXPECT_EQ(FolderContent(folder.Path()), Numbers{"Preset.ini"});
}

TEST_F(PresetFile, AWriteReplacesTheFileRatherThanRewritingItInPlace) {
    CreateNewPreset(preset);
    // A second name of the old file keeps the old content only if the new one is a new file.
    std::filesystem::create_hard_link(preset, folder / "old");
    TestNewNumbre(preset, "0661234567");
    // Both names point to one file after the link is made, so a write in place would show the new
    // number here too.
    EXPECT_EQ(test::ReadBytes(folder / "old"), NEW_FILE);
    EXPECT_EQ(Stored("NUMBER2"), "0661234567");
}

// Without a count the next index comes from the keys present: NUMBER1 exists, so the text becomes
// NUMBER2 and the count is written as 2. No USSD_PHONE section is added along the way.
TEST_F(PresetFile, AMissingCountComesBackAfterTheNewNumber) {
    Store("[PHONE]\r\nNUMBER1=111\r\n");
    TestNewNumbre(preset, "222");
    EXPECT_EQ(Bytes(), "[PHONE]\r\nNUMBER1=111\r\nNUMBER2=222\r\nNUMBER_PHONE=2\r\n");
}

struct CloseCase {
    const char* name;
    std::string text;
    bool stored;
};

// Joins the file fixture with a parameter, so each row runs in a fixture object of its own and one
// row's additions cannot reach the next.
class PresetFileClose : public PresetFile, public testing::WithParamInterface<CloseCase> {};

// The test is one-sided: the typed text is searched for inside the stored numbers, not the
// reverse. So 34567 counts as known because 0501234567 contains it, while 80501234567 is new
// although it contains the stored number. The empty text is part of any string and is therefore
// not stored.
TEST_P(PresetFileClose, ClosingStoresOnlyATextNoStoredNumberContains) {
    const auto& [name, text, stored] = GetParam();
    CreateNewPreset(preset);
    TestNewNumbre(preset, text);
    if (stored) {
        // For the row with a leading blank this also checks the way back: a plain value loses its
        // outer blanks when read, so the written form has to protect them.
        EXPECT_EQ(ReadPhoneList(preset), (Numbers{text, std::string(DEFAULT_PHONE_NUMBER)}));
        EXPECT_EQ(Stored("NUMBER_PHONE"), "2");
    } else {
        EXPECT_EQ(Bytes(), NEW_FILE);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PresetFileClose,
                         testing::ValuesIn(std::vector<CloseCase>{
                             {"stored already", "0501234567", false},
                             {"a part of a stored number", "34567", false},
                             {"longer holding a stored number", "80501234567", true},
                             {"the prompt of the phone box", "Номер телефона", true},
                             {"a leading blank kept", " 0501234567", true},
                             {"empty", "", false},
                         }),
                         test::RowName{});

// The prompt text is not digits, yet it is stored like a number. The second call finds it in the
// list, which keeps repeated closes from adding a copy each time.
TEST_F(PresetFile, ThePromptIsStoredOnceAndFoundOnLaterCloses) {
    CreateNewPreset(preset);
    TestNewNumbre(preset, "Номер телефона");
    const std::string once = Bytes();
    TestNewNumbre(preset, "Номер телефона");
    EXPECT_EQ(Bytes(), once);
    EXPECT_EQ(ReadPhoneList(preset),
              (Numbers{"Номер телефона", std::string(DEFAULT_PHONE_NUMBER)}));
}

struct DamagedCountCase {
    const char* name;
    std::string count;
};

class PresetFileDamagedCount : public PresetFile,
                               public testing::WithParamInterface<DamagedCountCase> {};

// A count that is no number, is below 1 or is too large is ignored, and the list is built from the
// NUMBER keys found in the file. In that case the file's own keys set the length of the list, so a
// count of 999999999 does not produce that many entries.
TEST_P(PresetFileDamagedCount, ListsTheNumbersPresentAndAppendsAfterThem) {
    const std::string& count = GetParam().count;
    // Keys that are not "NUMBER" and an index without leading zeros are no stored numbers.
    const std::string numbers = "NUMBER1=111\r\nNUMBER0=zero\r\nNUMBER02=lead\r\nNUMBERx=x\r\n"
                                "NUMBER2=222\r\n";
    Store("[PHONE]\r\nNUMBER_PHONE=" + count + "\r\n" + numbers);
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{"222", "111"}));

    // 22 is part of 222, so nothing is written and even the damaged count stays as it was.
    TestNewNumbre(preset, "22");
    EXPECT_EQ(Stored("NUMBER_PHONE"), count) << "a known number changes nothing";

    // The highest index present is 2, so 333 becomes NUMBER3. This write also replaces the damaged
    // count with 3, while the key NUMBER02 keeps its value.
    TestNewNumbre(preset, "333");
    EXPECT_EQ(Stored("NUMBER3"), "333");
    EXPECT_EQ(Stored("NUMBER_PHONE"), "3");
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{"333", "222", "111"}));
    EXPECT_EQ(Stored("NUMBER02"), "lead");
}

INSTANTIATE_TEST_SUITE_P(Counts, PresetFileDamagedCount,
                         testing::ValuesIn(std::vector<DamagedCountCase>{
                             {"zero", "0"},
                             {"negative", "-3"},
                             {"letters", "abc"},
                             {"empty", ""},
                             {"999999999", "999999999"},
                             {"10001", "10001"},
                             {"beyond any integer", "99999999999999999999999"},
                         }),
                         test::RowName{});

// The limit is inclusive: a count equal to it is followed, and the missing keys between it and
// NUMBER2 are filled with "1".
TEST_F(PresetFile, TheLargestTrustedCountIsFollowedAsItStands) {
    Store("[PHONE]\r\nNUMBER_PHONE=" + std::to_string(MAX_TRUSTED_PHONE_COUNT) +
          "\r\nNUMBER1=111\r\nNUMBER2=222\r\n");
    const Numbers list = ReadPhoneList(preset);
    // Must stop the test on a wrong size, because front, back and the index below need a list that
    // long.
    ASSERT_EQ(list.size(), MAX_TRUSTED_PHONE_COUNT);
    EXPECT_EQ(list.front(), "1");
    EXPECT_EQ(list[list.size() - 2], "222");
    EXPECT_EQ(list.back(), "111");
}

// Every count the program writes is one the next start follows, so that a missing key still
// lists as "1".
TEST_F(PresetFile, TheListStopsGrowingAtTheLargestTrustedCount) {
    const std::string count = std::to_string(MAX_TRUSTED_PHONE_COUNT);
    Store("[PHONE]\r\nNUMBER_PHONE=" + std::to_string(MAX_TRUSTED_PHONE_COUNT - 1) +
          "\r\nNUMBER1=111\r\n");
    TestNewNumbre(preset, "222");
    // The new index is the count plus one, not the first gap: NUMBER2 is free here but stays
    // unused.
    EXPECT_EQ(Stored("NUMBER" + count), "222");
    EXPECT_EQ(Stored("NUMBER_PHONE"), count);

    const std::string full = Bytes();
    // The next index would lie above the limit, so the call throws and leaves the file unchanged.
    EXPECT_THROW(TestNewNumbre(preset, "333"), std::length_error);
    EXPECT_EQ(Bytes(), full);
    // The search for a known number comes before the check for room, so 22, a part of 222, does
    // not throw even on a full list.
    TestNewNumbre(preset, "22");
    EXPECT_EQ(Bytes(), full) << "a known number is still found";
    const Numbers list = ReadPhoneList(preset);
    ASSERT_EQ(list.size(), MAX_TRUSTED_PHONE_COUNT);
    EXPECT_EQ(list.front(), "222");
    EXPECT_EQ(list[1], "1");
    EXPECT_EQ(list.back(), "111");

    // Without a count to trust, a key present at the limit leaves no room either.
    const std::string edited = "[PHONE]\r\nNUMBER_PHONE=0\r\nNUMBER" + count + "=444\r\n";
    Store(edited);
    EXPECT_THROW(TestNewNumbre(preset, "333"), std::length_error);
    EXPECT_EQ(Bytes(), edited);
}

// A count of 1 is believable, so the list stops at NUMBER1 although more keys exist. The addition
// looks at the keys as well: 3 is the highest index, so the text becomes NUMBER4, where count plus
// one would have overwritten NUMBER2. The new count of 4 brings the hidden numbers back into the
// list.
TEST_F(PresetFile, ACountBelowTheKeysPresentOverwritesNothing) {
    Store("[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=1\r\nNUMBER2=222\r\nNUMBER3=333\r\n");
    EXPECT_EQ(ReadPhoneList(preset), Numbers{"111"});
    TestNewNumbre(preset, "444");
    EXPECT_EQ(Bytes(), "[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=4\r\nNUMBER2=222\r\nNUMBER3=333\r\n"
                       "NUMBER4=444\r\n");
    EXPECT_EQ(ReadPhoneList(preset), (Numbers{"444", "333", "222", "111"}));
}

// 18446744073709551615 is the largest unsigned 64-bit value, and adding one to it would wrap to 0.
// The key one above it does not count as a stored number. With the count ignored, the huge gap
// below the index is not filled with "1" either.
TEST_F(PresetFile, NoNumberIsAddedAfterTheLargestIndex) {
    const std::string text = "[PHONE]\r\nNUMBER_PHONE=0\r\nNUMBER18446744073709551615=max\r\n"
                             "NUMBER18446744073709551616=beyond\r\n";
    Store(text);
    EXPECT_EQ(ReadPhoneList(preset), Numbers{"max"});
    EXPECT_THROW(TestNewNumbre(preset, "111"), std::length_error);
    EXPECT_EQ(Bytes(), text);
}

TEST_F(PresetFile, UssdNumberReadsItsDefaultAndIsWrittenBack) {
    // Unlike ReadPhoneList, this read falls back to the default without creating the file.
    EXPECT_EQ(ReadUssdNumber(preset), "*101#");
    EXPECT_FALSE(std::filesystem::exists(preset)) << "reading creates no file";

    // The balance query writes back what it read: a removed key comes back.
    Store("[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=1\r\n");
    WriteUssdNumber(preset, ReadUssdNumber(preset));
    EXPECT_EQ(Bytes(), "[PHONE]\r\nNUMBER1=111\r\nNUMBER_PHONE=1\r\n\r\n"
                       "[USSD_PHONE]\r\nUSSD_balans=*101#\r\n");

    // Each value must come back unchanged. Outer blanks and quotes are what reading strips from a
    // plain value, so writing has to protect them, and an empty value must not turn into the
    // default.
    for (const std::string& number : {"*100#"s, " *102# "s, "'*103#'"s, ""s}) {
        WriteUssdNumber(preset, number);
        EXPECT_EQ(ReadUssdNumber(preset), number);
    }
}

// A missing file, a missing key and an empty value such as COM2 give the same answer, no device,
// so a caller need not tell them apart.
TEST_F(PresetFile, PortDevicesComeFromSectionPorts) {
    EXPECT_EQ(ReadPortDevice(preset, "COM1"), std::nullopt);
    Store(NEW_FILE + "\r\n[ports]\r\ncom1 = /dev/ttyUSB0\r\nCOM2=\r\nCOM3=\"/dev/my port\"\r\n");
    EXPECT_EQ(ReadPortDevice(preset, "COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(ReadPortDevice(preset, "COM2"), std::nullopt);
    EXPECT_EQ(ReadPortDevice(preset, "COM3"), "/dev/my port");
    EXPECT_EQ(ReadPortDevice(preset, "COM7"), std::nullopt);
}

TEST_F(PresetFile, TheTraceFileComesFromSectionTrace) {
    EXPECT_EQ(ReadTraceFile(preset), std::nullopt);
    Store(NEW_FILE + "\r\n[TRACE]\r\nFile=\r\n");
    EXPECT_EQ(ReadTraceFile(preset), std::nullopt) << "an empty name traces nothing";
    Store(NEW_FILE + "\r\n[trace]\r\nfile = \"/var/log/skz trace.txt\"\r\n");
    EXPECT_EQ(ReadTraceFile(preset), "/var/log/skz trace.txt");
}

struct SplittingTextCase {
    const char* name;
    std::string text;
};

class PresetFileSplittingText : public PresetFile,
                                public testing::WithParamInterface<SplittingTextCase> {};

// A line break inside a value would start a new line in the file: the first row would smuggle in a
// second NUMBER_PHONE. The check has to come before the write, which the unchanged bytes prove for
// both functions.
TEST_P(PresetFileSplittingText, IsRefusedBeforeAnythingIsWritten) {
    const std::string& text = GetParam().text;
    CreateNewPreset(preset);
    EXPECT_THROW(TestNewNumbre(preset, text), std::invalid_argument);
    EXPECT_THROW(WriteUssdNumber(preset, text), std::invalid_argument);
    EXPECT_EQ(Bytes(), NEW_FILE);
}

// The s suffix matters for the NUL row: it takes the literal's length, while a conversion from a
// plain character pointer would end at the NUL and leave just "1".
INSTANTIATE_TEST_SUITE_P(Texts, PresetFileSplittingText,
                         testing::ValuesIn(std::vector<SplittingTextCase>{
                             {"CRLF and a key", "111\r\nNUMBER_PHONE=1"s},
                             {"trailing LF", "111\n"s},
                             {"leading CR", "\r111"s},
                             {"NUL", "1\0"s},
                         }),
                         test::RowName{});

TEST_F(PresetFile, AFileThatIsAFolderThrowsAndStaysAsItIs) {
    // Creates a folder under the presets file's own name and puts another inside it, so that it is
    // not empty and cannot simply be replaced.
    std::filesystem::create_directories(preset / "inside");
    EXPECT_THROW(ReadUssdNumber(preset), std::system_error);
    EXPECT_THROW(CreateNewPreset(preset), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(preset / "inside"));
    EXPECT_EQ(FolderContent(folder.Path()), Numbers{"Preset.ini"}) << "no file left behind";
}

// The file beside the presets file that a write fills is made by an exclusive create: one that
// finds the name taken (another program's write under way) fails and leaves that file alone.
TEST_F(PresetFile, AnExclusiveCreateNeverOverwritesAFileThatIsThere) {
    CreateNewPreset(preset);
    // Cleared first, so that a value found afterwards comes from this call. It is copied right
    // away because fclose and the checks may change errno.
    errno = 0;
    std::FILE* again = CreateNewFile(preset);
    const int error = errno;
    if (again != nullptr) {
        std::fclose(again);
    }
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Bytes(), NEW_FILE);

    const std::filesystem::path fresh = folder / "fresh.tmp";
    std::FILE* created = CreateNewFile(fresh);
    // Stops the test on null, since fwrite and fclose need an open file.
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(std::fwrite("ab\n", 1, 3, created), 3U);
    // Closing flushes the buffered bytes, so it has to come before the file is read back.
    EXPECT_EQ(std::fclose(created), 0);
    EXPECT_EQ(test::ReadBytes(fresh), "ab\n") << "bytes as written, no CR added";
}

TEST_F(PresetFile, AFileLargerThanAnyPresetsFileIsRefused) {
    // One byte over the limit is enough; the refusal shows as a system_error and not as a list
    // built from the contents.
    Store(std::string(MAX_INI_FILE_SIZE + 1, 'x'));
    EXPECT_THROW(ReadPhoneList(preset), std::system_error);
}

// Root may write into any folder. For the length of a test the process takes the file rights
// of an ordinary user instead, so that a read-only folder refuses it as well.
class OrdinaryUserFileRights {
public:
    OrdinaryUserFileRights() {
#ifdef __linux__
        // Only the file system user id changes, and the effective id stays 0. That is why the same
        // check in the destructor still holds and the rights can be taken back. A process that is
        // not root is left as it is.
        if (geteuid() == 0) {
            setfsuid(NOBODY);
        }
#endif
    }
    ~OrdinaryUserFileRights() {
#ifdef __linux__
        if (geteuid() == 0) {
            setfsuid(0);
        }
#endif
    }
    // A copy would restore root's rights in its own destructor while the first object is still
    // meant to hold them off.
    OrdinaryUserFileRights(const OrdinaryUserFileRights&) = delete;
    OrdinaryUserFileRights& operator=(const OrdinaryUserFileRights&) = delete;

private:
    static constexpr unsigned NOBODY = 65534;
};

TEST_F(PresetFile, AWriteIntoAReadOnlyFolderThrowsAndLeavesTheOldFile) {
    CreateNewPreset(preset);
    // Write permission is taken from the folder and not from Preset.ini, because a write first
    // needs to create a new file beside it.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    {
        // Lives just for this block, so the ordinary rights are back before the final checks and
        // also when the skip below returns early.
        const OrdinaryUserFileRights rights;
        // Tries the folder directly instead of guessing from the platform or user: where the file
        // can be created, the refusals below cannot be expected.
        if (std::ofstream(folder / "probe")) {
            GTEST_SKIP() << "this process writes into read-only folders";
        }
        EXPECT_THROW(TestNewNumbre(preset, "0661234567"), std::system_error);
        EXPECT_THROW(WriteUssdNumber(preset, "*100#"), std::system_error);
    }
    EXPECT_EQ(Bytes(), NEW_FILE);
    EXPECT_EQ(FolderContent(folder.Path()), Numbers{"Preset.ini"});
}

} // namespace
} // namespace skz
