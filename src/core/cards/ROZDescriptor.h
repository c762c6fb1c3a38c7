#pragma once

#include <QByteArray>
#include <QString>

namespace zorv::cards {

// The card layout of one side: where each field of a stat card goes on the
// side's template picture, in pixels of that picture. Read from an XML file
// with the root element ROZCardDefinition whose children are sections
// (ArmyLogo, UnitName, SetID, Theatre, WarZones, TypeInfo, UnitPicture, Stats,
// SAList, SAHead) holding value elements.
//
// Section names are matched exactly, value names in any letter case; other
// elements are ignored, and so is a value element without text. Numbers are
// the leading decimal number of the text (0 without one), kept whole and held
// within +-MaxMagnitude so no layout can ask for an absurd drawing. A "bold"
// value sets its flag only when it reads "true" in any letter case, and a set
// flag stays set. A section present starts its font size at 12 (and TypeInfo
// its maxwid at 9999) before its values are read; an absent section leaves
// zeros, false flags and empty texts.
//
// WarZones takes a value of the program's own, maxheight: the wrapped war
// zones are drawn smaller until they fit that height (without it they keep
// their size).
struct ROZDescriptor {
    static constexpr int MaxMagnitude = 1000000;
    static constexpr int MaxTextLength = 1000; // longer fixed texts are cut here
    static constexpr qint64 MaxFileSize = 1 << 20;

    ROZDescriptor() = default;
    // Reads and parses the file at once (see IsOK and mError).
    explicit ROZDescriptor(const QString &file);
    // The layout from the file's bytes.
    static ROZDescriptor Parse(const QByteArray &xml);

    // The layout as a document Parse reads back to this same layout: every
    // section with every value (flags only when set).
    QByteArray ToXml() const;

    // True when the document was read and its root element is ROZCardDefinition.
    bool IsOK() const { return mIsOK; }

    bool operator==(const ROZDescriptor &) const = default;

    bool mIsOK = false;
    QString mError; // why it is not OK, for logs and tests

    int mArmyLogoX = 0, mArmyLogoY = 0;
    int mUnitNameX = 0, mUnitNameY = 0, mUnitFontSize = 0;
    bool mUnitBold = false;
    int mSetIDX = 0, mSetIDY = 0, mSetIDFontSize = 0;
    bool mSetIDBold = false;
    int mTheaterX = 0, mTheaterY = 0, mTheaterFontSize = 0;
    QString mTheaterText;
    bool mTheaterBold = false;
    int mWZX = 0, mWZY = 0, mWZFontSize = 0;
    bool mWZBold = false;
    int mTypeInfoX = 0, mTypeInfoY = 0, mTypeInfoFontSize = 0;
    bool mTypeInfoBold = false;
    int mTypeInfoMaxWid = 0;
    int mUnitPicX = 0, mUnitPicY = 0;
    int mWZMaxWid = 0;
    int mWZMaxHi = 0; // 0: as tall as it comes
    int mStatS = 0, mStatM = 0, mStatL = 0, mStatN = 0;
    int mStatL1 = 0, mStatL2 = 0, mStatL3 = 0;
    QString mStatHS, mStatHM, mStatHL;
    bool mStatBold = false;
    int mStatFontSize = 0;
    int mSAX = 0, mSAY = 0, mSAFontSize = 0, mSAMaxWid = 0, mSAMaxHi = 0;
    int mSAHX = 0, mSAHY = 0, mSAHFontSize = 0;
    bool mSAHBold = false;
    QString mSAHText;
};

// The leading decimal number of a text as a whole number: blanks, then an
// optional sign, digits and a fraction (dropped). 0 without a number; held
// within +-ROZDescriptor::MaxMagnitude.
int LeadingNumber(const QString &text);

} // namespace zorv::cards
