/*
 * Supplies fixed wording through inline functions that take no arguments and share no state, so
 * they can be called in any order and any number of times. Each call returns a value of its own,
 * built from literals that the compiler stores in the program. Being inline, the functions can be
 * included by several source files without clashing at link time. Neighbouring literals are joined
 * with nothing between them, so spaces and \n must be written inside the quotes.
 */
#pragma once

#include <QString>
#include <QStringList>

// The start screen's longer texts.
namespace zorv::gui::StartScreenTexts {

// The list has eleven entries, so valid indexes run from 0 to 10. Callers should take the bound
// from the list's size, which changes when a name is added.
inline QStringList creditNicknames() {
    return {QStringLiteral("Sarge"),     QStringLiteral("Dicemaster"), QStringLiteral("Hexhound"),
            QStringLiteral("Tin Lizzy"), QStringLiteral("Flak Jack"),  QStringLiteral("Ol' Recon"),
            QStringLiteral("Greyhound"), QStringLiteral("Bunker Bob"), QStringLiteral("Major Tom"),
            QStringLiteral("Crater"),    QStringLiteral("Lucky Seven")};
}

// The space at the end of the first literal keeps the two sentences apart once the literals are
// joined.
inline QString legalNotice() {
    return QStringLiteral("Zorv Manager is an independent program made by players, for players. "
                          "All game names belong to their owners.");
}

// A heading and three paragraphs, parted by \n\n. Inside a paragraph there is no line break,
// however long it is, so the widget that shows it has to wrap the lines.
inline QString agreement() {
    return QStringLiteral(
        "SOFTWARE USER AGREEMENT\n\n"
        "Zorv Manager is given to you as it is. It keeps track of little plastic soldiers; it does not win your "
        "battles, find your lost dice or explain to your family why the dining table is a battlefield again.\n\n"
        "By using this program you agree that the developers can never, under any circumstances, in any "
        "country, on any planet, be held responsible for anything: lost data, lost games, lost friends, or a "
        "sudden urge to buy another case of boosters.\n\n"
        "Keep backups of your player databases. The developers do, and they still lose things.");
}

// One single paragraph without any \n; its line breaks depend wholly on the width of the widget
// that shows it.
inline QString donationText() {
    return QStringLiteral(
        "Zorv Manager is DonationWare. You may use it for free for as long as you like, but it was made in a lot "
        "of late evenings. If it helps you keep your army organized, please consider a donation of money through "
        "the donation web page, or send us some figures: duplicates and spare boosters are very welcome and go "
        "straight into testing new features.");
}

// Four lines parted by single \n characters, with none after the last, so text added behind it
// would continue that line.
inline QString postalAddress() {
    return QStringLiteral("Zorv Manager Development\nPostbox 42\n12345 Sampletown\nNowhere Land");
}

// Releases run from the newest to the oldest, 1.0.12 down to 0.9, so a new one belongs at the top.
// An entry is a version line followed by one dashed line per change, and its last change ends in
// \n\n to leave an empty line before the next version. The oldest entry ends in a single \n.
inline QString releaseNotes() {
    return QStringLiteral("1.0.12\n"
                          "- Stat cards: war zones are printed on their own line.\n"
                          "- The database upgrade keeps a backup next to the old file.\n"
                          "- Fixed: sorting the roster by set number could mix up sets with the same number.\n\n"
                          "1.0.11\n"
                          "- Formation sets remember their play reports.\n"
                          "- Trading list can be copied to the clipboard.\n\n"
                          "1.0.10\n"
                          "- New: random draft of a battle set within a points limit.\n"
                          "- Scenario printouts can be saved as JPEG pages.\n\n"
                          "1.0.9\n"
                          "- New: formation set builder.\n"
                          "- Catalog editor: formations and rules questions.\n\n"
                          "1.0.8\n"
                          "- New: stat exchange files for your own unit stats.\n"
                          "- Web page export of the trading list.\n\n"
                          "1.0.7\n"
                          "- New: Special abilities reference (SA-pedia).\n\n"
                          "1.0.6\n"
                          "- Scenario editor: combat groups and unit pools.\n\n"
                          "1.0.5\n"
                          "- Scenario exchange files.\n"
                          "- Map layout grid with flipped tiles.\n\n"
                          "1.0.4\n"
                          "- Ranking of units with stars.\n\n"
                          "1.0.3\n"
                          "- Neutral armies.\n\n"
                          "1.0.2\n"
                          "- Personal stats and special abilities per unit.\n\n"
                          "1.0.1\n"
                          "- Battle set printouts.\n\n"
                          "1.0\n"
                          "- First public release.\n\n"
                          "0.9.5 (test version)\n"
                          "- Battle sets.\n\n"
                          "0.9 (test version)\n"
                          "- Collection roster and catalog.\n");
}

} // namespace zorv::gui::StartScreenTexts
