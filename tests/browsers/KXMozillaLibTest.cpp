/*
 * Tests KXMozillaLib, which loads a binary registry.dat made of linked key and entry nodes and
 * renders it as tab-indented XML with CRLF line ends. Each test builds a file with RegDatWriter,
 * writes it under kPath on the fixture's TestMachine, calls Load and then inspects ToXML,
 * Filename, LoadError or the DEBUG.LOG trace. Well-formed trees check tag shapes, name encoding
 * and the conversion of time entries to dates. Hand-patched node fields check that damaged,
 * cyclic, oversized or cut files make Load return false while the keys read before the fault still
 * render. Tests that need a reader with no earlier tree construct their own KXMozillaLib instead
 * of the fixture's.
 */
#include "browsers/KXMozillaLib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/browsers/RegistryDatWriter.h"
#include "tests/common/TestMachine.h"

namespace {

namespace fs = std::filesystem;
using browsers::KXMozillaLib;
using testing_support::RegDatEntry;
using testing_support::RegDatKey;
using testing_support::RegDatNode;
using testing_support::RegDatWriter;

// Guest path of the file under test; the fixture maps it to a host file through the test machine.
constexpr const char* kPath = "C:\\Moz\\registry.dat";
// Every successful rendering starts with this declaration, including one with no tree below it.
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\r\n";
// Text ToXML returns when no tree exists: nothing loaded yet, or the header could not be read.
constexpr const char* kNoTree = "Error: (91) Object variable or With block variable not set";

// The eight bytes of a time value, least significant first.
std::string TimeBytes(std::uint64_t milliseconds) {
    // Example: 1000 is 0x3E8, so the result is E8 03 followed by six zero bytes.
    std::string bytes;
    for (int i = 0; i < 8; ++i) {
        // Shifting by 8*i brings byte i to the bottom and the mask keeps only that byte, which
        // gives little-endian order.
        bytes += static_cast<char>((milliseconds >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Root "/" > Profiles > the given profile keys.
RegDatKey ProfilesTree(std::vector<RegDatKey> profiles) {
    // Both keys carry no entries; only the innermost list varies from test to test.
    return RegDatKey{"/", {}, {RegDatKey{"Profiles", {}, std::move(profiles)}}};
}

// Holds one fake machine, a message-box recorder and the reader under test. Members are
// constructed in declaration order, so m exists before boxes and reader.
class KXMozillaLibTest : public testing::Test {
protected:
    void WriteFile(const std::string& bytes) {
        // The machine translates the guest path to a real host path, so the test never touches the
        // real drive.
        const fs::path host = m.HostPath(kPath);
        // The mapped directory may not exist yet; create_directories leaves existing ones in
        // place.
        fs::create_directories(host.parent_path());
        testing_support::WriteFile(host, bytes);
    }

    // Loads `bytes` as registry.dat; the result of Load.
    bool LoadBytes(const std::string& bytes) {
        WriteFile(bytes);
        // Returns Load's result, so callers can assert success or failure; the reader's tree is
        // whatever Load left behind.
        return reader.Load(kPath);
    }

    // The reader's trace goes to DEBUG.LOG in the machine's program directory; tests search it for
    // step labels and for "ERROR".
    std::string RawLog() const { return testing_support::ReadFile(m.ProgramDir() / "DEBUG.LOG"); }

    // The argument selects the machine profile; only its paths and locale settings are used here.
    testing_support::TestMachine m{"xp"};
    testing_support::ScriptedMessageBox boxes;
    KXMozillaLib reader;
};

// One profile holding a directory and a LastTime entry: TimeBytes(1000) is one second after the
// epoch, rendered month first as 01/01/1970 00:00:01.
TEST_F(KXMozillaLibTest, ProfileTreeRendersWithEntriesOneTabInsideTheirProfile) {
    RegDatWriter w;
    w.Root(ProfilesTree(
        {RegDatKey{"P1", {{"directory", "C:\\P1"}, {"LastTime", TimeBytes(1000)}}, {}}}));
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    // Filename reports the path that was passed to Load.
    EXPECT_EQ(reader.Filename(), kPath);
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) +
                                  "<Root>\r\n"
                                  "\t<Profiles>\r\n"
                                  "\t\t<P1>\r\n"
                                  "\t\t\t<directory>C:\\P1</directory>\r\n"
                                  "\t\t\t<LastTime>01/01/1970 00:00:01</LastTime>\r\n"
                                  "\t\t</P1>\r\n"
                                  "\t</Profiles>\r\n"
                                  "</Root>\r\n");
    // A good load and rendering must show no message box.
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

TEST_F(KXMozillaLibTest, KeyShapesGiveOpenCloseOrSelfClosingTags) {
    // Root entries are never written; a key with entries only, sub-keys only, both or
    // neither, at several depths.
    RegDatWriter w;
    // "/" becomes <Root>. Empty has no children and self-closes. OnlyKeys opens only to hold Leaf.
    // In Both, the entries a and b come before the sub-key Inner.
    w.Root(RegDatKey{"/",
                     {{"rootEntry", "hidden"}},
                     {
                         RegDatKey{"Empty", {}, {}},
                         RegDatKey{"OnlyKeys", {}, {RegDatKey{"Leaf", {{"v", "1"}}, {}}}},
                         RegDatKey{"Both",
                                   {{"a", "x"}, {"b", "y"}},
                                   {RegDatKey{"Inner", {}, {RegDatKey{"Deep", {}, {}}}}}},
                     }});
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) +
                                  "<Root>\r\n"
                                  "\t<Empty/>\r\n"
                                  "\t<OnlyKeys>\r\n"
                                  "\t\t<Leaf>\r\n"
                                  "\t\t\t<v>1</v>\r\n"
                                  "\t\t</Leaf>\r\n"
                                  "\t</OnlyKeys>\r\n"
                                  "\t<Both>\r\n"
                                  "\t\t<a>x</a>\r\n"
                                  "\t\t<b>y</b>\r\n"
                                  "\t\t<Inner>\r\n"
                                  "\t\t\t<Deep/>\r\n"
                                  "\t\t</Inner>\r\n"
                                  "\t</Both>\r\n"
                                  "</Root>\r\n");
}

// Every case uses the same text as both key name and entry name, and expects both tags encoded
// alike.
TEST_F(KXMozillaLibTest, NamesAreEncodedAndValuesAreNot) {
    const struct {
        const char* name;
        const char* tag;
    } cases[] = {
        {"My Profile", "My_Profile"},
        {"a&b", "a&amp;b"},
        {"a<b", "a&lt;b"},
        {"a>b", "a&gt;b"},
        {"it's", "it&apos;s"},
        {"say \"x\"", "say_&quot;x&quot;"},
        {"plain-name.1", "plain-name.1"},
    };
    // SCOPED_TRACE labels any failure inside with the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegDatWriter w;
        // The value holds <, & and a space, yet must appear unchanged between the tags.
        w.Root(RegDatKey{"/", {}, {RegDatKey{c.name, {{c.name, "<v&al ue>"}}, {}}}});
        ASSERT_TRUE(LoadBytes(w.Bytes()));
        const std::string tag = c.tag;
        // Expected layout: the key one tab in, and its entry two tabs in with the raw value.
        EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) + "<Root>\r\n\t<" + tag + ">\r\n\t\t<" +
                                      tag + "><v&al ue></" + tag + ">\r\n\t</" + tag +
                                      ">\r\n</Root>\r\n");
    }
}

// Only the name "/" turns into Root; any other top-level name goes through the same encoding as
// other keys, so the space becomes an underscore.
TEST_F(KXMozillaLibTest, TopLevelKeyOtherThanSlashKeepsItsEncodedName) {
    RegDatWriter w;
    w.Root(RegDatKey{"My Root", {}, {RegDatKey{"k", {}, {}}}});
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) + "<My_Root>\r\n\t<k/>\r\n</My_Root>\r\n");
}

// Each case puts one entry in key k and compares the single rendered line with its text.
TEST_F(KXMozillaLibTest, TimeEntriesBecomeDates) {
    const struct {
        const char* entryName;
        std::string value;
        const char* text;
    } cases[] = {
        {"LastTime", TimeBytes(1000), "01/01/1970 00:00:01"},
        // Cut at its first byte, a zero: nothing is left of the time.
        {"LastTime", TimeBytes(1000000000000ULL), "01/01/1970 00:00:00"},
        {"LastTime", TimeBytes(1000000000001ULL), "09/09/2001 01:46:40"},
        // A leap day; halves of a second go to the even second.
        {"CreateTime", TimeBytes(951825600000ULL + 1), "02/29/2000 12:00:00"},
        {"Time", TimeBytes(1500), "01/01/1970 00:00:02"},
        {"Time", TimeBytes(2500), "01/01/1970 00:00:02"},
        {"Time", TimeBytes(2501), "01/01/1970 00:00:03"},
        {"Time", TimeBytes(999), "01/01/1970 00:00:01"},
        // The last second a date can hold.
        {"LastTime", TimeBytes(253402300799000ULL + 1), "12/31/9999 23:59:59"},
        // Shorter than eight bytes: the missing ones count as zeros.
        {"LastTime", std::string("\x10\x27"), "01/01/1970 00:00:10"},
        // Only an exact "Time" at the end makes a date.
        {"lasttime", "\xE8\x03", "\xE8\x03"},
        {"Timer", "\xE8\x03", "\xE8\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entryName) + " -> " + c.text);
        RegDatWriter w;
        w.Root(RegDatKey{"/", {}, {RegDatKey{"k", {{c.entryName, c.value}}, {}}}});
        ASSERT_TRUE(LoadBytes(w.Bytes()));
        EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) + "<Root>\r\n\t<k>\r\n\t\t<" +
                                      c.entryName + ">" + c.text + "</" + c.entryName +
                                      ">\r\n\t</k>\r\n</Root>\r\n");
    }
}

TEST_F(KXMozillaLibTest, TimeUsesTheMachinesSeparators) {
    // Separators come from the machine's locale identity values, not from fixed characters.
    m->SetIdentityValue("Locale", "DateSeparator", ".");
    m->SetIdentityValue("Locale", "TimeSeparator", "-");
    RegDatWriter w;
    w.Root(RegDatKey{"/", {}, {RegDatKey{"k", {{"LastTime", TimeBytes(1000000000001ULL)}}, {}}}});
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    // Same value as the 2001 case above: the date is built with "." and the time with "-".
    EXPECT_NE(reader.ToXML().find("<LastTime>09.09.2001 01-46-40</LastTime>"), std::string::npos);
}

TEST_F(KXMozillaLibTest, TimeBeyondTheLastDateMakesTheRenderingFail) {
    // One millisecond past the end of 9999 (253402300800000 ms, with +1 to keep the first byte
    // nonzero) and the largest signed 64-bit value.
    for (const std::uint64_t ms : {253402300800000ULL + 1, 0x7FFFFFFFFFFFFFFFULL}) {
        SCOPED_TRACE(ms);
        RegDatWriter w;
        w.Root(RegDatKey{"/", {}, {RegDatKey{"k", {{"LastTime", TimeBytes(ms)}}, {}}}});
        ASSERT_TRUE(LoadBytes(w.Bytes()));
        // Load still succeeds; the failure shows only when the time is converted during rendering,
        // and ToXML then returns this error text in place of XML.
        EXPECT_EQ(reader.ToXML(), "Error: (5) Invalid procedure call or argument");
    }
    // Such failures are reported in the returned text only: no message box and no ERROR line in
    // the log.
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_EQ(RawLog().find("ERROR"), std::string::npos);
}

TEST_F(KXMozillaLibTest, RootOffsetZeroGivesOnlyTheDeclaration) {
    // Without a call to Root the writer leaves the root offset at zero, so the file is valid but
    // holds no keys.
    RegDatWriter w;
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    EXPECT_EQ(reader.ToXML(), kDeclaration);
}

TEST_F(KXMozillaLibTest, FilesThatCannotBeReadGiveFalseAndTheErrorText) {
    RegDatWriter good;
    good.Root(ProfilesTree({}));
    // A file that is correct in everything but its magic.
    std::string wrongMagic = good.Bytes();
    // Byte 3 lies within the magic check; the three-byte case below is named as shorter than the
    // magic.
    wrongMagic[3] = 'w';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", wrongMagic},
        {"empty file", ""},
        {"shorter than the magic", good.Bytes().substr(0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader each time, so no tree from an earlier case can hide a failed load.
        KXMozillaLib fresh;
        WriteFile(c.bytes);
        EXPECT_FALSE(fresh.Load(kPath));
        // Filename is recorded even when Load fails.
        EXPECT_EQ(fresh.Filename(), kPath);
        EXPECT_EQ(fresh.ToXML(), kNoTree);
    }
    KXMozillaLib missing;
    // Loading a file that does not exist fails the same way.
    EXPECT_FALSE(missing.Load("C:\\Moz\\nothing.dat"));
    EXPECT_EQ(missing.ToXML(), kNoTree);
    // The failed load must not create the file.
    EXPECT_FALSE(fs::exists(m.HostPath("C:\\Moz\\nothing.dat")));
    KXMozillaLib never;
    // A reader that never loaded anything returns the same error text.
    EXPECT_EQ(never.ToXML(), kNoTree);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

TEST_F(KXMozillaLibTest, DamagedTreeGivesFalseAndKeepsTheKeysReadBeforeTheFault) {
    // Each case damages the second sub-key of the root; the first one was read already.
    const struct {
        const char* what;
        // Byte offset of the field inside a node, as defined by RegDatWriter.
        std::int32_t field;  // patched in the second sub-key's node
        std::int32_t value;
        bool wide;  // a 32-bit field, else 16-bit
    } cases[] = {
        {"negative name length", RegDatWriter::kNameLength, -3, false},
        {"name offset before the file", RegDatWriter::kNameOffset, -7, true},
        {"next offset before the file", RegDatWriter::kNext, -2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDatWriter w;
        // KeyNode appends a key node and returns its offset, so offsets can be linked by hand with
        // Put32.
        const std::int32_t root = w.KeyNode("/");
        const std::int32_t first = w.KeyNode("First");
        const std::int32_t second = w.KeyNode("Second");
        // The root's first sub-key is First, and First's next sibling is Second.
        w.Put32(root + RegDatWriter::kKeys, first);
        w.Put32(first + RegDatWriter::kNext, second);
        w.SetRoot(root);
        // Name lengths are 16 bits and offsets 32 bits, so each patch writes the field's own
        // width.
        if (c.wide) {
            w.Put32(second + c.field, c.value);
        } else {
            w.Put16(second + c.field, static_cast<std::int16_t>(c.value));
        }
        EXPECT_FALSE(LoadBytes(w.Bytes()));
        const std::string xml = reader.ToXML();
        // rfind(..., 0) == 0 checks the text starts with the prefix: First was read and rendered
        // before the fault in Second.
        EXPECT_EQ(xml.rfind(std::string(kDeclaration) + "<Root>\r\n\t<First/>\r\n", 0), 0u) << xml;
    }
}

TEST_F(KXMozillaLibTest, NegativeValueLengthGivesFalse) {
    RegDatWriter w;
    const std::int32_t root = w.KeyNode("/");
    const std::int32_t key = w.KeyNode("k");
    const std::int32_t entry = w.EntryNode("e", "v");
    // A length of -1 placed in an entry two levels below the root.
    w.Put32(entry + RegDatWriter::kValueLength, -1);
    w.Put32(root + RegDatWriter::kKeys, key);
    w.Put32(key + RegDatWriter::kEntries, entry);
    w.SetRoot(root);
    EXPECT_FALSE(LoadBytes(w.Bytes()));
}

TEST_F(KXMozillaLibTest, EntryInTheRootChainGivesFalse) {
    RegDatWriter w;
    const std::int32_t root = w.KeyNode("/");
    const std::int32_t stray = w.EntryNode("stray", "x");
    // The root's sibling chain holds an entry, which a top-level chain may not hold.
    w.Put32(root + RegDatWriter::kNext, stray);
    w.SetRoot(root);
    EXPECT_FALSE(LoadBytes(w.Bytes()));
    // The root read before the fault stays.
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) + "<Root>\r\n</Root>\r\n");
}

// The key holder's entry chain ends in a key, and its sub-key chain ends in an entry.
TEST_F(KXMozillaLibTest, ChainsAreClassifiedNodeByNode) {
    // A key in an entry chain becomes a sub-key; an entry in a sub-key chain an entry.
    RegDatWriter w;
    const std::int32_t root = w.KeyNode("/");
    const std::int32_t holder = w.KeyNode("Holder");
    const std::int32_t entry = w.EntryNode("e1", "v1");
    const std::int32_t keyInEntries = w.KeyNode("FromEntries");
    const std::int32_t sub = w.KeyNode("Sub");
    const std::int32_t entryInKeys = w.EntryNode("e2", "v2");
    w.Put32(root + RegDatWriter::kKeys, holder);
    w.Put32(holder + RegDatWriter::kEntries, entry);
    w.Put32(entry + RegDatWriter::kNext, keyInEntries);
    w.Put32(holder + RegDatWriter::kKeys, sub);
    w.Put32(sub + RegDatWriter::kNext, entryInKeys);
    w.SetRoot(root);
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    // Entries e1 and e2 are rendered first, then keys FromEntries and Sub, whichever chain each
    // came from.
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) +
                                  "<Root>\r\n"
                                  "\t<Holder>\r\n"
                                  "\t\t<e1>v1</e1>\r\n"
                                  "\t\t<e2>v2</e2>\r\n"
                                  "\t\t<FromEntries/>\r\n"
                                  "\t\t<Sub/>\r\n"
                                  "\t</Holder>\r\n"
                                  "</Root>\r\n");
}

// Lost keeps its place under the root but renders empty, while its child is rendered after </Root>
// as a top-level key. Top-level keys open and close even when empty, as Child does here.
TEST_F(KXMozillaLibTest, KeyWhoseLocationIsZeroHandsItsSubKeysToTheTopLevel) {
    RegDatWriter w;
    const std::int32_t root = w.KeyNode("/");
    const std::int32_t lost = w.KeyNode("Lost");
    const std::int32_t child = w.KeyNode("Child");
    w.Put32(lost + RegDatWriter::kLocation, 0);
    w.Put32(root + RegDatWriter::kKeys, lost);
    w.Put32(lost + RegDatWriter::kKeys, child);
    w.SetRoot(root);
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) +
                                  "<Root>\r\n\t<Lost/>\r\n</Root>\r\n<Child>\r\n</Child>\r\n");
}

TEST_F(KXMozillaLibTest, NameLengthZeroGivesAnEmptyName) {
    RegDatWriter w;
    const std::int32_t root = w.KeyNode("/");
    const std::int32_t nameless = w.KeyNode("ignored");
    // A zero length gives an empty name whatever bytes the name offset points to, so the key
    // renders as "</>".
    w.Put16(nameless + RegDatWriter::kNameLength, 0);
    w.Put32(root + RegDatWriter::kKeys, nameless);
    w.SetRoot(root);
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) + "<Root>\r\n\t</>\r\n</Root>\r\n");
}

// Both cases damage key A, whose sibling B would follow.
TEST_F(KXMozillaLibTest, ReadsPastTheEndMakeTheFileUnreadable) {
    const struct {
        const char* what;
        void (*damage)(RegDatWriter&, std::int32_t key);
    } cases[] = {
        {"a sub-key beyond the end",
         [](RegDatWriter& w, std::int32_t key) { w.Put32(key + RegDatWriter::kKeys, 1000000); }},
        {"a name reaching past the end",
         [](RegDatWriter& w, std::int32_t key) {
             // The name starts two bytes before the current end and claims five bytes, so it runs
             // three bytes past the end.
             w.Put32(key + RegDatWriter::kNameOffset,
                     static_cast<std::int32_t>(w.Bytes().size()) - 2);
             w.Put16(key + RegDatWriter::kNameLength, 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDatWriter w;
        const std::int32_t root = w.KeyNode("/");
        const std::int32_t a = w.KeyNode("A");
        const std::int32_t b = w.KeyNode("B");
        w.Put32(root + RegDatWriter::kKeys, a);
        w.Put32(a + RegDatWriter::kNext, b);
        c.damage(w, a);
        w.SetRoot(root);
        EXPECT_FALSE(LoadBytes(w.Bytes()));
        // Both damages are reported with the same end-of-file message.
        EXPECT_EQ(reader.LoadError(), "Input past end of file");
        // Nothing of the file is taken for a name: no blank or empty tags.
        const std::string xml = reader.ToXML();
        // Neither "</>" (an empty name) nor a tag starting with "_" may appear.
        EXPECT_EQ(xml.find("</>"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("<_"), std::string::npos) << xml;
    }
}

TEST_F(KXMozillaLibTest, FileCutInsideANodeIsUnreadable) {
    RegDatWriter w;
    w.Root(ProfilesTree({RegDatKey{"default", {{"directory", "C:\\P\\default"}}, {}}}));
    const std::string bytes = w.Bytes();
    // The uncut file must load, so each failure below comes from the cut alone.
    ASSERT_TRUE(LoadBytes(bytes));
    // Every cut after the header ends inside some node, name or value.
    for (std::size_t size = 16; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        // Cuts start at size 16 and run up to one byte short of the whole file.
        EXPECT_FALSE(LoadBytes(bytes.substr(0, size)));
    }
}

// In every case the loop or shared node appears below or beside A, so A is read first and starts
// the output.
TEST_F(KXMozillaLibTest, OffsetsThatLeadBackToANodeMakeTheFileUnreadable) {
    const struct {
        const char* what;
        void (*damage)(RegDatWriter&, std::int32_t root, std::int32_t a, std::int32_t b);
    } cases[] = {
        {"a node is its own next", [](RegDatWriter& w, std::int32_t, std::int32_t a,
                                      std::int32_t) { w.Put32(a + RegDatWriter::kNext, a); }},
        {"a chain runs back to its start",
         [](RegDatWriter& w, std::int32_t, std::int32_t a, std::int32_t b) {
             // A and B point at each other as next, so the chain never ends.
             w.Put32(a + RegDatWriter::kNext, b);
             w.Put32(b + RegDatWriter::kNext, a);
         }},
        {"a sub-key is its own ancestor",
         [](RegDatWriter& w, std::int32_t root, std::int32_t a, std::int32_t b) {
             // root -> A -> B -> root: a sub-key chain leading back to the root.
             w.Put32(a + RegDatWriter::kKeys, b);
             w.Put32(b + RegDatWriter::kKeys, root);
         }},
        {"two keys share a subtree",
         [](RegDatWriter& w, std::int32_t, std::int32_t a, std::int32_t b) {
             // Shared is reached both from A and from its sibling B; the reader rejects a node
             // that is reached twice, not only a cycle.
             const std::int32_t shared = w.KeyNode("Shared");
             w.Put32(a + RegDatWriter::kNext, b);
             w.Put32(a + RegDatWriter::kKeys, shared);
             w.Put32(b + RegDatWriter::kKeys, shared);
         }},
        {"entries loop",
         [](RegDatWriter& w, std::int32_t, std::int32_t a, std::int32_t) {
             // One entry whose next is itself, hung from A's entry chain.
             const std::int32_t e = w.EntryNode("e", "v");
             w.Put32(e + RegDatWriter::kNext, e);
             w.Put32(a + RegDatWriter::kEntries, e);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDatWriter w;
        const std::int32_t root = w.KeyNode("/");
        const std::int32_t a = w.KeyNode("A");
        const std::int32_t b = w.KeyNode("B");
        w.Put32(root + RegDatWriter::kKeys, a);
        // SetRoot runs before the damage; the lambdas only patch node fields.
        w.SetRoot(root);
        c.damage(w, root, a, b);
        EXPECT_FALSE(LoadBytes(w.Bytes()));
        const std::string xml = reader.ToXML();
        // A's tag is checked without its end, since whether it self-closes depends on the case.
        EXPECT_EQ(xml.rfind(std::string(kDeclaration) + "<Root>\r\n\t<A", 0), 0u) << xml;
    }
}

TEST_F(KXMozillaLibTest, TreesBeyondTheReadersBoundsAreUnreadable) {
    // Nested keys: as deep as allowed loads, one level more does not.
    for (const int depth : {KXMozillaLib::kMaxDepth, KXMozillaLib::kMaxDepth + 1}) {
        SCOPED_TRACE(depth);
        RegDatWriter w;
        const std::int32_t root = w.KeyNode("/");
        // Builds root -> k -> k -> ..., with depth keys below the root; the root itself is not
        // counted.
        std::int32_t parent = root;
        for (int i = 0; i < depth; ++i) {
            const std::int32_t key = w.KeyNode("k");
            w.Put32(parent + RegDatWriter::kKeys, key);
            parent = key;
        }
        w.SetRoot(root);
        // Exactly kMaxDepth levels load; one more fails.
        EXPECT_EQ(LoadBytes(w.Bytes()), depth == KXMozillaLib::kMaxDepth);
    }
    // Sibling keys: as many nodes as allowed load, one more does not.
    for (const std::size_t count : {KXMozillaLib::kMaxNodes, KXMozillaLib::kMaxNodes + 1}) {
        SCOPED_TRACE(count);
        RegDatWriter w;
        const std::int32_t root = w.KeyNode("/");
        // Zero marks that no key exists yet, so the first key hangs from the root's kKeys and each
        // later one from the previous key's kNext.
        std::int32_t previous = 0;
        // Starting at 1 gives count-1 keys, which with the root makes count nodes, so kMaxNodes
        // counts every node including the root.
        for (std::size_t i = 1; i < count; ++i) {
            // Empty names leave each node with only its fixed fields.
            const std::int32_t key = w.KeyNode("");
            w.Put32(previous == 0 ? root + RegDatWriter::kKeys : previous + RegDatWriter::kNext,
                    key);
            previous = key;
        }
        w.SetRoot(root);
        // kMaxNodes nodes load; one more fails.
        EXPECT_EQ(LoadBytes(w.Bytes()), count == KXMozillaLib::kMaxNodes);
    }
}

TEST_F(KXMozillaLibTest, ValueLengthsAreBoundedBeforeAnythingIsAllocated) {
    const struct {
        const char* what;
        std::int32_t length;
        bool loads;
    } cases[] = {
        {"within the budget", 1000, true},
        {"more than the budget", static_cast<std::int32_t>(KXMozillaLib::kMaxTextBytes) + 1, false},
        {"the largest length", 0x7FFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDatWriter w;
        const std::int32_t root = w.KeyNode("/");
        const std::int32_t key = w.KeyNode("k");
        // The file holds exactly 1000 value bytes, so only the first case's length matches its
        // data.
        const std::int32_t entry = w.EntryNode("e", std::string(1000, 'v'));
        w.Put32(entry + RegDatWriter::kValueLength, c.length);
        w.Put32(root + RegDatWriter::kKeys, key);
        w.Put32(key + RegDatWriter::kEntries, entry);
        w.SetRoot(root);
        // Longer lengths fail, up to the largest 32-bit value.
        EXPECT_EQ(LoadBytes(w.Bytes()), c.loads);
    }
}

TEST_F(KXMozillaLibTest, EveryTruncationAndByteDamageEndsInXmlOrTheErrorText) {
    RegDatWriter w;
    w.Root(ProfilesTree({RegDatKey{"default", {{"directory", "C:\\P\\default"}}, {}},
                         RegDatKey{"work", {{"LastTime", TimeBytes(1000000000001ULL)}}, {}}}));
    const std::string bytes = w.Bytes();
    // The whole rendering must either start with the declaration or be an "Error: (" text,
    // whatever the damage.
    auto check = [this](const std::string& damaged) {
        WriteFile(damaged);
        // A fresh reader per check, so a tree from an earlier damaged file cannot show up.
        KXMozillaLib fresh;
        const bool loaded = fresh.Load(kPath);
        const std::string xml = fresh.ToXML();
        const bool isXml = xml.rfind(kDeclaration, 0) == 0;
        const bool isError = xml.rfind("Error: (", 0) == 0;
        EXPECT_TRUE(isXml || isError) << xml;
        // Without a header there is no tree, and no tree means the error text.
        if (!loaded && damaged.size() < 4) {
            EXPECT_EQ(xml, kNoTree);
        }
    };
    // Every prefix from the empty file up to one byte short of the whole.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("truncated to " + std::to_string(length));
        check(bytes.substr(0, length));
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Each position in turn gets four values: zero, 0x7F, 0xFF and 0x10, so small, large and
        // negative fields are all tried.
        for (const char value : {'\x00', '\x7F', '\xFF', '\x10'}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            std::string damaged = bytes;
            damaged[at] = value;
            check(damaged);
        }
    }
}

TEST_F(KXMozillaLibTest, AnotherLoadReplacesOrKeepsTheTree) {
    RegDatWriter first;
    first.Root(ProfilesTree({RegDatKey{"one", {}, {}}}));
    ASSERT_TRUE(LoadBytes(first.Bytes()));
    const std::string firstXml = reader.ToXML();

    // A wrong magic number leaves the earlier tree.
    testing_support::WriteFile(m.HostPath("C:\\Moz\\other.dat"), "XXXXXXXXXXXXXXXX");
    EXPECT_FALSE(reader.Load("C:\\Moz\\other.dat"));
    // The failed load still records the new path but keeps the earlier tree.
    EXPECT_EQ(reader.Filename(), "C:\\Moz\\other.dat");
    EXPECT_EQ(reader.ToXML(), firstXml);

    // An empty path renders nothing at all.
    EXPECT_FALSE(reader.Load(""));
    // An empty path clears the tree; unlike a missing file, ToXML then returns an empty string,
    // not the error text.
    EXPECT_EQ(reader.ToXML(), "");

    RegDatWriter second;
    second.Root(ProfilesTree({RegDatKey{"two", {}, {}}}));
    ASSERT_TRUE(LoadBytes(second.Bytes()));
    // A later good load replaces the tree fully: "one" is gone.
    EXPECT_EQ(reader.ToXML(), std::string(kDeclaration) +
                                  "<Root>\r\n\t<Profiles>\r\n\t\t<two/>\r\n\t</Profiles>\r\n"
                                  "</Root>\r\n");
}

TEST_F(KXMozillaLibTest, RenderingIsTracedStepByStep) {
    RegDatWriter w;
    // Profiles holds P1, which has an entry, and P2, which is empty.
    w.Root(ProfilesTree({RegDatKey{"P1", {{"directory", "C:\\P1"}}, {}}, RegDatKey{"P2", {}, {}}}));
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    const std::string xml = reader.ToXML();
    const std::string log = RawLog();

    // The trace texts in order: each line's text after "Debug - ", up to its " = " or end.
    std::vector<std::string> steps;
    // Every trace line carries this marker; the text after it is the step.
    const std::string marker = "] - Debug - ";
    for (std::size_t at = log.find(marker); at != std::string::npos;
         at = log.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        // Lines end in CRLF; if the last line has none, find gives npos and substr takes the rest.
        const std::size_t end = log.find("\r\n", start);
        std::string text = log.substr(start, end - start);
        const std::size_t equals = text.find(" = ");
        // Keeps the label through " = " and drops the value, so steps can be compared without the
        // changing values.
        steps.push_back(equals == std::string::npos ? text : text.substr(0, equals + 3));
    }
    const std::string p = "KXMozillaLib - RecurseToXML - ";
    // For each key: its name and sub-key count, then the child's name, then either OpenTag with
    // two astrXML traces (after the open tag and after its entries) or EmptyTag.
    const std::vector<std::string> expected = {
        "KXMozillaLib - ToXML - mobjKeys.Count = ",
        "KXMozillaLib - ToXML - strXML = ",
        p + "aobjKey.mstrName = ",
        p + "aobjKey.mobjKeys.Count = ",
        p + "objKey.mstrName = ",  // Profiles
        p + "<OpenTag> - Count = ",
        p + "astrXML = ",
        p + "astrXML = ",
        p + "aobjKey.mstrName = ",
        p + "aobjKey.mobjKeys.Count = ",
        p + "objKey.mstrName = ",  // P1
        p + "<OpenTag> - Count = ",
        p + "astrXML = ",
        p + "astrXML = ",
        p + "aobjKey.mstrName = ",
        p + "aobjKey.mobjKeys.Count = ",
        p + "objKey.mstrName = ",  // P2
        p + "<EmptyTag/>",
    };
    EXPECT_EQ(steps, expected);

    // Values: counts, names, and the text built so far.
    const auto has = [&log](const std::string& text) {
        // The trailing CRLF makes this a whole-line match, so each value must be the entire rest
        // of the line.
        return log.find("Debug - " + text + "\r\n") != std::string::npos;
    };
    EXPECT_TRUE(has("KXMozillaLib - ToXML - mobjKeys.Count = 1"));
    // The first text traced is just the declaration, which itself ends in CRLF.
    EXPECT_TRUE(has("KXMozillaLib - ToXML - strXML = " + std::string(kDeclaration)));
    EXPECT_TRUE(has(p + "aobjKey.mstrName = /"));
    EXPECT_TRUE(has(p + "aobjKey.mobjKeys.Count = 2"));
    EXPECT_TRUE(has(p + "objKey.mstrName = P2"));
    // P1 has one entry and no sub-keys, yet its open tag reports a count of 2.
    EXPECT_TRUE(has(p + "<OpenTag> - Count = 2"));
    EXPECT_TRUE(
        has(p + "astrXML = " + std::string(kDeclaration) +
            "<Root>\r\n\t<Profiles>\r\n\t\t<P1>\r\n\t\t\t<directory>C:\\P1</directory>\r\n"));
    EXPECT_EQ(log.find("ERROR"), std::string::npos);
    EXPECT_EQ(xml.find("Error"), std::string::npos);
}

TEST_F(KXMozillaLibTest, TraceOfTheTextBuiltSoFarStaysWithinItsBudget) {
    // A large value early in the tree and many keys with content after it: tracing the
    // whole text at each of them would write the value to the log hundreds of times.
    constexpr int kKeys = 100;
    const std::string value(200000, 'x');
    RegDatKey big{"Big", {{"v", value}}, {}};
    for (int i = 0; i < kKeys; ++i) {
        // Each k holds one empty sub-key e, so k opens a tag (and is traced twice) while e
        // self-closes without an astrXML trace.
        big.keys.push_back(RegDatKey{"k", {}, {RegDatKey{"e", {}, {}}}});
    }
    RegDatWriter w;
    w.Root(RegDatKey{"/", {}, {big}});
    ASSERT_TRUE(LoadBytes(w.Bytes()));
    const std::string xml = reader.ToXML();
    // The tail of the rendering: the last e, then the closing tags of k, Big and Root.
    const std::string end = "\t\t\t<e/>\r\n\t\t</k>\r\n\t</Big>\r\n</Root>\r\n";
    ASSERT_TRUE(xml.ends_with(end));
    EXPECT_NE(xml.find("<v>" + value + "</v>"), std::string::npos);

    const std::string log = RawLog();
    // Whole traces would hold the value some 200 times.
    EXPECT_LT(log.size(), 20 * value.size());
    // The log stays below twice the trace budget.
    EXPECT_LT(log.size(), 2 * KXMozillaLib::kMaxTracedXml);
    // Every step is still traced: after the open tag and after the entries of each key.
    const std::string label = "Debug - KXMozillaLib - RecurseToXML - astrXML = ";
    std::size_t traces = 0;
    for (std::size_t at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
        ++traces;
    }
    // Big plus each of the 100 k keys opens a tag, and each open key is traced twice: 2 x 101 =
    // 202.
    EXPECT_EQ(traces, 2u * (1 + kKeys));
    // The first trace, inside the budget, is whole; the last one is the tail of the text
    // built so far (up to the last key's open tag).
    EXPECT_NE(log.find(label + std::string(kDeclaration) + "<Root>\r\n\t<Big>\r\n\r\n"),
              std::string::npos);
    // Drops the closing tail, leaving the text up to the last k's open tag. The last k has no
    // entries, so its second trace sees this same text.
    const std::string soFar = xml.substr(0, xml.size() - end.size());
    const std::string lastTrace =
        label + "..." + soFar.substr(soFar.size() - KXMozillaLib::kTracedXmlTail) + "\r\n";
    // compare(pos, len, str) == 0 checks that the log at the last label starts with exactly this
    // trace.
    EXPECT_EQ(log.compare(log.rfind(label), lastTrace.size(), lastTrace), 0);
}

}  // namespace
