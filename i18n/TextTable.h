// Which text of a language file goes where: one entry per text number,
// naming the window, the control (by object name) and what of it the text
// sets. The numbers a language file holds but no control reads have no
// entry.
#pragma once

#include <vector>

namespace bvi18n {

// The number of texts a complete language file holds: texts 0 to 959 of
// every language file, then the texts of the heat balance by part and the
// comparison window (960 to 1034), then those of the windows and controls
// the first texts did not reach (from 1035 on). A file of the first 960
// texts is a complete language of its time: the later texts keep their
// built-in wording with it.
constexpr int kBaseTextCount = 960;
// Texts 1238 to 1245 replace what the same in every language was: the wind
// exposure's caption (+0) and hint (+1), the editors' overwrite question
// (+2) and the five window directions (+3 to +7). A language without them
// keeps those fixed Swedish texts. From 1246 on: the undo commands, the
// editors' cancel buttons, and the main window's own texts (month names,
// the copy command, the answers of the save question, the recent list).
constexpr int kFixedTextBase = 1238;
constexpr int kFixedTextCount = 8;
constexpr int kTextCount = 1305;

enum class TTextWindow {
    Main,        // the main window
    Select,      // the three archive dialogs (constructions, windows, doors) alike
    WindowEdit,  // the window editor
    DoorEdit,    // the door editor
    LayeredEdit, // the layered-construction editor
    FileHandler, // the building file dialog
    Export,      // the building export dialog
    Import,      // the question of the building import
    Language,    // the language window
    About,       // the about window
    Compare,     // the comparison window
    Data,        // the building data module (no window)
    Materials,   // the material manager
    MaterialImport, // the material manager's overwrite question
    MaterialExport, // the material manager's export dialog
    ImportProgress, // the progress window of the building import
};

enum class TTextProperty {
    Caption,    // a label's, button's, group's or tab's text, a menu's or menu item's caption
    Title,      // the window title
    Hint,       // a whole hint "short|long" (or one text for both)
    HintShort,  // the short part of a hint of two texts
    HintLong,   // the long part; the hint is set when it is read
    Column,     // the title of grid column Index
    ColumnTip,  // the tool tip of grid column Index's title
    Item,       // item Index of a list box
    GroundKind, // the name of foundation kind Index in the foundation-type list
    Message,    // item Index of the window's (or module's) message list
    BaseName,   // the base name of new members of default-name kind Index
    AxisTitle,  // the bottom axis title of a chart
    TextLine,   // line Index of a text box
    ListText,   // text Index of a control's (or the window's) own texts (ITextList)
};

struct TTextEntry {
    int Number;
    TTextWindow Window;
    const char* Control; // empty for the window itself or its message list
    TTextProperty Property;
    int Index;
};

// In ascending order of Number; a number may feed several controls.
const std::vector<TTextEntry>& TextTable();

// True for the numbers no control reads (724, 741-853, 918-941).
bool IsUnreadText(int Number);

} // namespace bvi18n
