/*
 * Tests SMPresetPanel, the column that lists factory presets and the user's .preset files and
 * loads or saves them, against a real processor and a temporary folder. PresetBrowser builds the
 * panel, processor and folder together and drives the panel as clicks do: refresh then loadRow for
 * a named row, or fill the name field and run the save button's handler. The cases cover listing,
 * loading factory presets from disk or from the embedded copy, how preset documents are read,
 * saving and refused names, hostile files, and how the highlighted row follows loads made from the
 * column, from the host and from another instance saving in the same folder.
 */
#include "BinaryData.h"
#include "EditorTestSupport.h"
#include "FactoryPresetInstaller.h"
#include "ProcessorHarness.h"
#include "SMPresetPanel.h"
#include "TemporaryFolder.h"
#include "VstPresetFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace
{
std::string document (const std::string& paramElements, const std::string& root = "Parameters")
{
    // A preset document as the tests write them: an XML declaration, CRLF line ends, and the PARAM
    // elements under a root that defaults to Parameters.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + ">\r\n" + paramElements + "</" + root + ">\r\n";
}

std::string param (const std::string& id, const std::string& value)
{
    // The same text a saved preset holds, as the save test finds with contains.
    return "  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\r\n";
}

// Root ignores file modes. Where the tests run as root, the cases about
// unreadable files and read-only folders run as the user "nobody" so that
// the modes count, as they do for the user of a DAW.
class ScopedUnprivilegedUser
{
public:
    ScopedUnprivilegedUser()
    {
        // Only a root process switches, and only its effective user ID, so the destructor can
        // switch back; for any other user it does nothing.
        if (geteuid() == 0)
            switched = seteuid (65534) == 0;
    }

    ~ScopedUnprivilegedUser()
    {
        if (switched)
            juce::ignoreUnused (seteuid (0));
    }

private:
    bool switched = false;
};

// A browser on a folder of its own, inside a folder of its own so that
// nothing else writes beside it, and the processor it loads into.
struct PresetBrowser
{
    // Declared before folder, because folder is initialised from root.folder and members are
    // initialised in declaration order.
    TemporaryFolder root;
    juce::File folder = root.folder.getChildFile ("Lumaire Verb");
    LumaireVerbProcessor processor;
    SMPresetPanel panel;

    PresetBrowser()
    {
        folder.createDirectory();
        // The panel gets the processor's tree and its loaded-preset record, which the highlight
        // tests below move from the host side.
        panel.init (processor.parameters, folder, PresetLibrary::factoryPresetNames(), processor.getLoadedPreset());
        panel.setSize (200, 468);
    }

    void write (const juce::String& fileName, const std::string& text) const
    {
        // Writes through TemporaryFolder, with the path given relative to its root.
        root.write (folder.getChildFile (fileName).getRelativePathFrom (root.folder), text);
    }

    int rowOf (const juce::String& name, bool factory) const
    {
        // Index of the first non-heading row with that name on the chosen side, or -1; a factory
        // row and a user row can share a name.
        const auto& rows = panel.getRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name && rows[i].isFactory == factory && ! rows[i].isHeader)
                return i;
        return -1;
    }

    void load (const juce::String& name, bool factory = false)
    {
        // Refreshes first so that files written since construction are listed before the row is
        // looked up.
        panel.refresh();
        const int row = rowOf (name, factory);
        // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
        // test goes on.
        ASSERT_GE (row, 0) << name;
        panel.loadRow (row);
    }

    template <typename ComponentType>
    ComponentType& child() const
    {
        // Returns the first child of that type and throws when there is none.
        for (auto* c : panel.getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (c))
                return *typed;
        throw std::runtime_error ("no such child");
    }

    juce::TextEditor& nameField() const { return child<juce::TextEditor>(); }

    void saveAs (const juce::String& name) const
    {
        nameField().setText (name);
        // Calls the button's handler directly, without mouse events.
        child<juce::TextButton>().onClick();
    }

    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    // Goes through the host's automation path in the parameter's own units.
    void set (const char* id, float v) { harness::setParameter (processor, id, v); }

    harness::ParameterValues values() const { return harness::parameterValues (processor); }

    juce::StringArray filesIn (const juce::File& dir) const
    {
        juce::StringArray names;
        // Files and folders alike, without following symlinks, sorted case-sensitively so that
        // listings can be compared.
        for (const auto& file : dir.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }
};

// Nine levels of ten references each: 10^9 characters if expanded.
std::string billionLaughs()
{
    // e0 is "ha" and each further entity holds ten references to the one below it, so e9 stands
    // for 10^9 copies of "ha", referenced once in an attribute.
    std::string dtd = "<!ENTITY e0 \"ha\">";
    for (int level = 1; level <= 9; ++level)
    {
        dtd += "<!ENTITY e" + std::to_string (level) + " \"";
        for (int i = 0; i < 10; ++i)
            dtd += "&e" + std::to_string (level - 1) + ";";
        dtd += "\">";
    }
    return "<?xml version=\"1.0\"?><!DOCTYPE Parameters [" + dtd + "]><Parameters>"
           "<PARAM id=\"reverbMix\" value=\"0\" note=\"&e9;\"/></Parameters>";
}

// The Long Verb document as stored inside the embedded factory file, read once during static
// initialisation.
const juce::String longVerbDocument = *VstPresetFile::stateDocument (BinaryData::Long_Verb_vstpreset,
                                                                      (size_t) BinaryData::Long_Verb_vstpresetSize);

harness::ParameterValues longVerbValues()
{
    PresetBrowser reference;
    // Applied to a fresh processor, which gives the values that any Long Verb load must produce.
    PresetLibrary::applyDocument (reference.processor.parameters, longVerbDocument);
    return reference.values();
}
} // namespace

TEST (SMPresetPanel, ListsTheFactoryPresetsThenTheUserPresetsOfTheFolder)
{
    PresetBrowser browser;
    // notes.txt is not a .preset file, and x.y.preset keeps its inner dot in the name x.y.
    for (const auto* name : { "A.preset", "B.preset", "notes.txt", "x.y.preset", ".hidden.preset" })
        browser.write (name, document (param ("reverbMix", "10.0")));
    // A folder named like a preset, holding a preset, is neither listed nor searched.
    browser.folder.getChildFile ("Folder.preset").createDirectory();
    browser.folder.getChildFile ("Folder.preset").getChildFile ("Inner.preset").create();
    browser.panel.refresh();

    juce::StringArray expected { "FACTORY" };
    expected.addArray (PresetLibrary::factoryPresetNames());
    expected.add ("USER");
    // The expected user rows come from the same directory listing, in its own order.
    for (const auto& file : browser.folder.findChildFiles (juce::File::findFiles, false, "*.preset"))
        expected.add (file.getFileNameWithoutExtension()); // the listing's own order, not sorted

    juce::StringArray shown;
    for (const auto& row : browser.panel.getRows())
        shown.add (row.name);
    EXPECT_EQ (shown, expected);
    EXPECT_TRUE (shown.contains ("x.y"));
    EXPECT_FALSE (shown.contains ("notes"));
    EXPECT_FALSE (shown.contains ("Folder"));

    const auto& rows = browser.panel.getRows();
    // Row 0 is the FACTORY heading, rows 1 to 4 are the factory presets and row 5 is the USER
    // heading, so the first user preset is row 6.
    EXPECT_TRUE (rows[0].isHeader && rows[5].isHeader);
    EXPECT_TRUE (rows[1].isFactory && ! rows[1].isHeader);
    EXPECT_FALSE (rows[6].isFactory || rows[6].isHeader);
    EXPECT_EQ (browser.panel.getNumRows(), rows.size());

    browser.folder.deleteRecursively();
    browser.panel.refresh();
    EXPECT_EQ (browser.panel.getNumRows(), 6) << "a missing folder leaves the USER heading empty";
}

TEST (SMPresetPanel, LoadsFactoryPresetsFromTheFolderOrElseFromTheEmbeddedCopy)
{
    const auto expected = longVerbValues();
    // Both differ from the defaults (delayTime's default is 375), so a load that fell back to
    // defaults would fail.
    EXPECT_EQ (expected.at ("delayTime"), 348.0f);
    EXPECT_EQ (expected.at ("reverbMix"), 21.0f);

    const std::string bare = longVerbDocument.toStdString();
    // Every case below must end with the embedded Long Verb values and the factory row
    // highlighted.
    const struct { const char* what; std::function<void (const PresetBrowser&)> prepare; } cases[] = {
        { "no file", [] (auto&) {} },
        { "the installed file", [] (auto& b) {
              b.folder.getChildFile ("Long Verb.vstpreset").replaceWithData (BinaryData::Long_Verb_vstpreset, (size_t) BinaryData::Long_Verb_vstpresetSize);
          } },
        { "document with data after its zero byte", [&] (auto& b) {
              // A header, the document, a zero byte, then a PARAM that would set reverbMix to 99:
              // nothing after the zero byte may count.
              b.write ("Long Verb.vstpreset", std::string ("VST3 header") + bare + std::string (1, '\0') + "<PARAM id=\"reverbMix\" value=\"99\"/>");
          } },
        { "file without a document", [] (auto& b) { b.write ("Long Verb.vstpreset", "not a preset"); } },
        { "file larger than any preset", [&] (auto& b) { b.write ("Long Verb.vstpreset", std::string (2 << 20, ' ') + bare); } },
        { "a folder of that name", [] (auto& b) { b.folder.getChildFile ("Long Verb.vstpreset").createDirectory(); } },
        { "unreadable file", [] (auto& b) {
              b.folder.getChildFile ("Long Verb.vstpreset").replaceWithData (BinaryData::Long_Verb_vstpreset, (size_t) BinaryData::Long_Verb_vstpresetSize);
              // Mode 0 only counts for a user who is not root, hence the switch before the load.
              chmod (b.folder.getChildFile ("Long Verb.vstpreset").getFullPathName().toRawUTF8(), 0);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetBrowser browser;
        c.prepare (browser);
        // Switched after the setup, so the files are made with the test's own rights and only the
        // load runs unprivileged.
        const ScopedUnprivilegedUser user;
        browser.load ("Long Verb", true);
        EXPECT_EQ (browser.values(), expected);
        EXPECT_EQ (browser.panel.getSelectedRow(), browser.rowOf ("Long Verb", true));
    }

    PresetBrowser edited; // an edited factory file is the user's: it loads as it is
    // Four bytes before a plain document: the file's own document is used with no fallback, so
    // reverbMix is 77 and delayTime is its default 375, not Long Verb's 348.
    edited.write ("Long Verb.vstpreset", "...." + document (param ("reverbMix", "77.0")));
    edited.load ("Long Verb", true);
    EXPECT_EQ (edited.value ("reverbMix"), 77.0f);
    EXPECT_EQ (edited.value ("delayTime"), 375.0f);
}

TEST (SMPresetPanel, UserPresetDocumentsChangeWhatTheyNameAndNothingElse)
{
    // Each case lists only what it changes; every other value, including reverbMix at 33 where the
    // case does not name it, must stay as it was.
    const struct { const char* what; std::string text; harness::ParameterValues changed; } cases[] = {
        { "one PARAM", document (param ("reverbMix", "0.0")), { { "reverbMix", 0.0f } } },
        { "clamped and snapped", document (param ("chorusLevel", "500") + param ("highPass", "142") + param ("preDelay", "0.26")),
          { { "chorusLevel", 100.0f }, { "highPass", 140.0f }, { "preDelay", 0.3f } } },
        { "reverb type by index", document (param ("reverbType", "2")), { { "reverbType", 2.0f } } },
        { "unknown IDs and non-finite values skipped",
          document (param ("noSuchParameter", "3") + param ("width", "nan") + param ("delayMix", "inf") + param ("delayTime", "-inf")
                    + param ("reverbSize", "1e999") + param ("chorusEQ", "1e300") + param ("lowPass", "1e92370605490")
                    + param ("reverbDecay", "12")),
          { { "reverbDecay", 12.0f } } },
        { "text value reads as 0", document (param ("delayFeedback", "lots")), { { "delayFeedback", 0.0f } } },
        { "missing value reads as 0", document ("  <PARAM id=\"reverbMix\"/>\r\n"), { { "reverbMix", 0.0f } } },
        { "byte-order mark", "\xEF\xBB\xBF" + document (param ("width", "-150")), { { "width", -150.0f } } },
        { "foreign root", document (param ("reverbMix", "0.0"), "Preset"), {} },
        { "not XML", "reverbMix=0", {} },
        { "empty file", "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetBrowser browser;
        browser.set ("reverbMix", 33.0f);
        auto expected = browser.values();
        // Starts from the current values and overlays each case's changes.
        for (const auto& [id, v] : c.changed)
            expected[id] = v;

        browser.write ("Mine.preset", c.text);
        browser.load ("Mine");
        EXPECT_EQ (browser.values(), expected);
        // A file that changed nothing still moves the highlight to its row.
        EXPECT_EQ (browser.panel.getSelectedRow(), browser.rowOf ("Mine", false)) << "highlighted whatever the file held";
    }
}

TEST (SMPresetPanel, ARootDifferingInCaseReplacesTheWholeState)
{
    PresetBrowser browser;
    // Moved away from its default so the check below can see it return.
    browser.set ("delayTime", 900.0f);
    browser.write ("Lower.preset", document (param ("reverbMix", "5.0"), "parameters"));
    browser.load ("Lower");
    EXPECT_EQ (browser.value ("reverbMix"), 5.0f);
    EXPECT_EQ (browser.value ("delayTime"), 375.0f) << "a parameter the document lacks returns to its default";
}

TEST (SMPresetPanel, HeadingsAndRowsOutOfRangeDoNothing)
{
    PresetBrowser browser;
    browser.load ("Sheltering Sky", true);
    const auto before = browser.values();
    const int selected = browser.panel.getSelectedRow();

    // Rows 0 and 5 are the headings; -1 and 99 lie outside the rows.
    for (int row : { 0, 5, -1, 99 })
    {
        browser.panel.loadRow (row);
        EXPECT_EQ (browser.values(), before) << row;
        EXPECT_EQ (browser.panel.getSelectedRow(), selected) << row;
    }

    browser.write ("Gone.preset", document (param ("reverbMix", "1.0")));
    browser.panel.refresh();
    const int gone = browser.rowOf ("Gone", false);
    browser.folder.getChildFile ("Gone.preset").deleteFile();
    // The file was deleted after the listing: the settings stay, but the row is still highlighted.
    browser.panel.loadRow (gone);
    EXPECT_EQ (browser.values(), before);
    EXPECT_EQ (browser.panel.getSelectedRow(), gone);
}

TEST (SMPresetPanel, LoadingReachesTheHostAsGesturesLikeAKnobTurn)
{
    struct HostView : juce::AudioProcessorListener
    {
        juce::StringArray events;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("change " + juce::String (index)); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }
    } host;

    PresetBrowser browser;
    browser.processor.addListener (&host);
    // Two PARAMs, so the events show how separate parameters are reported.
    browser.write ("Two.preset", document (param ("reverbMix", "0.0") + param ("chorusLevel", "10.0")));
    browser.load ("Two");
    browser.processor.removeListener (&host);

    // Each changed parameter gets its own begin, change and end in turn, like separate knob turns,
    // rather than one gesture around all the changes.
    EXPECT_EQ (host.events, juce::StringArray ({ "begin 13", "change 13", "end 13", "begin 0", "change 0", "end 0" }));
}

TEST (SMPresetPanel, SavesUnderTheTypedNameAndHighlightsTheUserRow)
{
    PresetBrowser browser;
    browser.write ("Mine.preset", document (param ("reverbMix", "1.0")));
    browser.panel.refresh();

    browser.set ("reverbMix", 64.0f);
    // Surrounding spaces are trimmed; a successful save clears the field and highlights the user
    // row.
    browser.saveAs ("  Mine  ");
    EXPECT_EQ (browser.nameField().getText(), "");
    EXPECT_EQ (browser.panel.getSelectedRow(), browser.rowOf ("Mine", false));
    // Values are written with one decimal, here 64.0.
    EXPECT_TRUE (browser.folder.getChildFile ("Mine.preset").loadFileAsString().contains ("<PARAM id=\"reverbMix\" value=\"64.0\"/>"));

    browser.set ("reverbMix", 12.0f);
    // A user preset may share a factory preset's name, and it is the user row, not the factory
    // row, that gets highlighted.
    browser.saveAs ("Long Verb");
    EXPECT_TRUE (browser.folder.getChildFile ("Long Verb.preset").existsAsFile());
    EXPECT_EQ (browser.panel.getSelectedRow(), browser.rowOf ("Long Verb", false));
    EXPECT_NE (browser.panel.getSelectedRow(), browser.rowOf ("Long Verb", true));

    browser.set ("reverbMix", 40.0f);
    browser.load ("Mine");
    EXPECT_EQ (browser.value ("reverbMix"), 64.0f) << "a saved preset loads back";

    for (const auto name : { juce::String ("Rock & Roll"), juce::String::fromUTF8 ("Ünïcødé ☃"), juce::String ("a.b") })
    {
        browser.saveAs (name);
        EXPECT_TRUE (browser.folder.getChildFile (name + ".preset").existsAsFile()) << name;
        EXPECT_EQ (browser.panel.getSelectedRow(), browser.rowOf (name, false)) << name;
    }
    // Mine, Long Verb, Rock & Roll, the Unicode name and a.b make five files, so nothing else may
    // remain beside them.
    EXPECT_EQ (browser.filesIn (browser.folder).size(), 5) << "no temporary files left behind";

    browser.folder.deleteRecursively();
    browser.saveAs ("First");
    EXPECT_TRUE (browser.folder.getChildFile ("First.preset").existsAsFile()) << "SAVE creates a missing folder";
}

TEST (SMPresetPanel, ReturnInTheNameFieldDoesNotSave)
{
    PresetBrowser browser;
    browser.nameField().setText ("Typed");
    browser.nameField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (browser.folder.getChildFile ("Typed.preset").exists());
    EXPECT_EQ (browser.nameField().getText(), "Typed");
}

TEST (SMPresetPanel, RefusesNamesThatWouldLeaveTheFolderOrHide)
{
    // Records whether /tmp/x.preset already existed, so that a name escaping to that place is
    // caught without depending on leftovers.
    const auto outside = juce::File ("/tmp/x.preset");
    const bool outsideExisted = outside.exists();
    // Paths leading out of the folder, dot names, blanks and control characters, a backslash, a
    // double dot inside a name, and a 250-character name are all refused.
    const juce::String names[] = { "../x", "a/b", "/tmp/x", "..", ".", " ", "", "a\nb", "tab\there", ".hidden", "a..b",
                                   "back\\slash", juce::String::repeatedString ("n", 250) };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.quoted());
        PresetBrowser browser;
        const auto parent = browser.folder.getParentDirectory();
        const auto parentBefore = browser.filesIn (parent);
        // A factory preset is loaded first, so the unchanged highlight is a real row and not -1.
        browser.load ("Long Verb", true);
        const int selected = browser.panel.getSelectedRow();

        browser.saveAs (name);
        EXPECT_EQ (browser.filesIn (browser.folder).size(), 0);
        // The parent folder is compared as well, which catches files written beside the preset
        // folder.
        EXPECT_EQ (browser.filesIn (parent), parentBefore);
        EXPECT_EQ (outside.exists(), outsideExisted);
        EXPECT_EQ (browser.nameField().getText(), name) << "the field keeps the refused name";
        EXPECT_EQ (browser.panel.getSelectedRow(), selected);
    }
}

TEST (SMPresetPanel, AFailedSaveLeavesTheOldFileAndHighlightsNothing)
{
    PresetBrowser browser;
    const std::string old = document (param ("reverbMix", "1.0"));
    browser.write ("Keep.preset", old);
    browser.load ("Long Verb", true);
    const int selected = browser.panel.getSelectedRow();

    // A read-only folder makes the save fail; the user switch makes the mode hold even when the
    // tests run as root.
    browser.folder.setReadOnly (true);
    {
        const ScopedUnprivilegedUser user;
        browser.saveAs ("Keep");
    }
    browser.folder.setReadOnly (false);

    // The old file's text survives byte for byte.
    EXPECT_EQ (browser.folder.getChildFile ("Keep.preset").loadFileAsString().toStdString(), old);
    // Only the original file is left, with nothing temporary beside it.
    EXPECT_EQ (browser.filesIn (browser.folder), juce::StringArray ("Keep.preset"));
    EXPECT_EQ (browser.panel.getSelectedRow(), selected);
}

TEST (SMPresetPanel, HostileFilesChangeNothingAndReturnPromptly)
{
    const auto repeated = [] (const std::string& s, size_t n)
    {
        std::string out;
        out.reserve (s.size() * n);
        for (size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    std::string garbage (300000, '\0');
    // A fixed seed makes the garbage bytes the same on every run.
    juce::Random random (42);
    for (auto& c : garbage)
        c = (char) random.nextInt (256);

    const struct { const char* what; std::string text; } cases[] = {
        { "over 1 MiB", document (param ("reverbMix", "0.0") + "<!--" + std::string (1100000, 'x') + "-->") },
        { "deep nesting", "<Parameters>" + repeated ("<a>", 140000) + repeated ("</a>", 140000) + "</Parameters>" },
        { "nested just past the limit", "<Parameters>" + repeated ("<a>", 300) + param ("reverbMix", "0.0") + repeated ("</a>", 300) + "</Parameters>" },
        { "entities", billionLaughs() },
        { "huge attribute values", "<Parameters note=\"" + std::string (600000, 'x') + "\"><PARAM id=\"" + std::string (300000, 'y')
                                       + "\" value=\"1\"/></Parameters>" },
        { "binary garbage", garbage },
        { "a processing instruction before text", document (param ("reverbMix", "0.0") + "<?x?>text") },
        // Lead bytes without continuation bytes pass the framework's own
        // UTF-8 check and derail its string functions.
        { "lead bytes without continuation bytes", document (param ("reverbMix", "0.0") + "<!-- \xe0\xe0\xe0\xe0\xe0\xe0 -->") },
        // The framework's decoder read one byte past a file holding nothing
        // but a UTF-8 byte-order mark (AddressSanitizer sees it).
        { "nothing but a byte-order mark", "\xef\xbb\xbf" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetBrowser browser;
        const auto before = browser.values();
        browser.write ("Hostile.preset", c.text);

        // steady_clock cannot jump with wall-clock changes, so the five-second bound times only
        // the load.
        const auto start = std::chrono::steady_clock::now();
        browser.load ("Hostile");
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));

        // Whatever the file holds, no value changes.
        EXPECT_EQ (browser.values(), before);
    }

    PresetBrowser browser; // a pipe would block a reader forever
    const auto before = browser.values();
    // A named pipe that nobody writes to; the load must return instead of waiting on it, and
    // change nothing.
    ASSERT_EQ (mkfifo (browser.folder.getChildFile ("Pipe.preset").getFullPathName().toRawUTF8(), 0600), 0);
    browser.load ("Pipe");
    EXPECT_EQ (browser.values(), before);
}

TEST (SMPresetPanel, EditorColumnRereadsTheBrowserFolderOnEveryOpening)
{
    OpenEditor open;
    // The real browser folder, not a temporary one, so Fresh.preset is removed both before and
    // after the test.
    const auto folder = FactoryPresetInstaller::browserPresetFolder();
    EXPECT_TRUE (folder.getChildFile ("Long Verb.vstpreset").existsAsFile());
    folder.getChildFile ("Fresh.preset").deleteFile();

    auto* panel = open.findChild<SMPresetPanel>();
    ASSERT_NE (panel, nullptr);
    // The first click opens the column at x 560, 200 by 468 pixels.
    open.clickPresets();
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (560, 0, 200, 468));
    const int rowsBefore = panel->getNumRows();

    folder.getChildFile ("Fresh.preset").replaceWithText (document (param ("reverbMix", "3.0")));
    // The column is closed and opened again; the reopening rereads the folder and finds one more
    // row.
    open.clickPresets();
    open.clickPresets();
    EXPECT_EQ (panel->getNumRows(), rowsBefore + 1);
    folder.getChildFile ("Fresh.preset").deleteFile();
}

namespace
{
juce::MemoryBlock stateOf (LumaireVerbProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restoreState (LumaireVerbProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}
} // namespace

// The highlight shows what the settings were last loaded from, whichever
// side loaded them: a click in the column, or a host restoring settings (its
// own preset menu, an LV2 preset, a session), which names no preset, so the
// settings' values tell which preset they are; none when they are no
// preset's. A state the plug-in refuses loads nothing and changes nothing.
TEST (SMPresetPanel, HighlightFollowsWhatWasLoadedFromAnySide)
{
    PresetBrowser browser;
    browser.set ("reverbDecay", 33.0f);
    browser.saveAs ("Mine");
    // Saved with reverbDecay at 33, then moved to 34 so that the second state matches no preset.
    const auto mine = stateOf (browser.processor);
    browser.set ("reverbDecay", 34.0f);
    const auto noPreset = stateOf (browser.processor);
    // A state blob built from the embedded Long Verb file, as a host would hold it.
    const auto longVerb = VstPresetFile::stateBlob (BinaryData::Long_Verb_vstpreset, (size_t) BinaryData::Long_Verb_vstpresetSize);
    // Eleven bytes that are not a state.
    const juce::MemoryBlock refused ("not a state", 11);

    const struct
    {
        const char* what;
        std::function<void()> load;
        int expectedRow; // -1: none
    } steps[] = {
        { "the column's own click", [&] { browser.load ("Sheltering Sky", true); }, browser.rowOf ("Sheltering Sky", true) },
        { "the host restores a factory preset's state", [&] { restoreState (browser.processor, longVerb); }, browser.rowOf ("Long Verb", true) },
        { "a state the plug-in refuses", [&] { restoreState (browser.processor, refused); }, browser.rowOf ("Long Verb", true) },
        { "the host restores a user preset's values", [&] { restoreState (browser.processor, mine); }, browser.rowOf ("Mine", false) },
        { "the host restores settings that are no preset", [&] { restoreState (browser.processor, noPreset); }, -1 },
        { "the column's click again", [&] { browser.load ("Ambient Wash", true); }, browser.rowOf ("Ambient Wash", true) },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.load();
        // Queued messages run before each check, so the panel has seen every update the step
        // caused.
        runPendingMessages();
        EXPECT_EQ (browser.panel.getSelectedRow(), step.expectedRow);
    }
}

// An editor opened after the host loaded a preset shows it at once, and so
// does one opened again later.
TEST (SMPresetPanel, EditorOpenedAfterAHostLoadShowsThePreset)
{
    OpenEditor open;
    // With the editor destroyed, no panel exists while the host loads.
    open.editor.reset(); // the window is closed while the host loads
    restoreState (open.processor, VstPresetFile::stateBlob (BinaryData::Sheltering_Sky_vstpreset,
                                                            (size_t) BinaryData::Sheltering_Sky_vstpresetSize));
    runPendingMessages();

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        // Opened twice, so the highlight must show on a second construction as well as on the
        // first.
        open.reopen();
        auto* panel = open.findChild<SMPresetPanel>();
        ASSERT_NE (panel, nullptr);
        open.clickPresets();
        ASSERT_GE (panel->getSelectedRow(), 0);
        // The highlighted row is named after the restored factory preset.
        EXPECT_EQ (panel->getRows()[panel->getSelectedRow()].name, "Sheltering Sky");
        EXPECT_TRUE (panel->getRows()[panel->getSelectedRow()].isFactory);
    }
}

// An open column lists what another instance saves into its folder, and
// drops what is deleted there, without being closed and opened again; a
// closed one watches nothing.
TEST (SMPresetPanel, OpenColumnFollowsTheFolder)
{
    OpenEditor open;
    auto* panel = open.findChild<SMPresetPanel>();
    ASSERT_NE (panel, nullptr);
    // A second library on the same folder, standing for another instance of the plug-in.
    const PresetLibrary elsewhere; // another instance's library on the same folder
    const auto lists = [panel] (const juce::String& name)
    {
        for (const auto& row : panel->getRows())
            if (row.name == name && ! row.isFactory && ! row.isHeader)
                return true;
        return false;
    };
    // Clears a leftover from an earlier run before the first check.
    elsewhere.getFolder().getChildFile ("From Elsewhere.preset").deleteFile();

    EXPECT_FALSE (panel->isWatchingFolder()) << "closed";
    open.clickPresets();
    EXPECT_TRUE (panel->isWatchingFolder());
    ASSERT_FALSE (lists ("From Elsewhere"));

    LumaireVerbProcessor other;
    harness::setParameter (other, "width", -20.0f);
    // Saved through the other library and not through the panel, so only watching the folder can
    // bring it into the list.
    ASSERT_EQ (elsewhere.saveUserPreset (other.parameters, "From Elsewhere"), PresetLibrary::SaveResult::saved);
    EXPECT_TRUE (runMessagesUntil ([&] { return lists ("From Elsewhere"); })) << "a preset saved elsewhere appears";

    elsewhere.getFolder().getChildFile ("From Elsewhere.preset").deleteFile();
    EXPECT_TRUE (runMessagesUntil ([&] { return ! lists ("From Elsewhere"); })) << "a deleted one goes";

    open.clickPresets();
    // Closing the column stops the watching.
    EXPECT_FALSE (panel->isWatchingFolder());
}
