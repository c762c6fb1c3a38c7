/*
 * Builds a form for a scenario's general data and moves it between the controls and a record. The
 * date and the turn count each have a label that follows the control through its change signal,
 * whether the user or the loading code made the change. The picture travels apart from the record:
 * it is passed in beside it when loading and fetched by its own call when storing.
 */
#include "OperationPage.h"

#include "EditorFields.h"
#include "scenarios/ScenarioRecord.h"
#include "scenarios/ScenarioRules.h"
#include "widgets/DropImageWell.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSlider>

namespace zorv::gui {

namespace R = scenarios::Rules;
using namespace EditorFields;

OperationPage::OperationPage(Interaction &interaction, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OperationPage"));
    CampainEdit = lineField(this, QStringLiteral("CampainEdit"), R::CampaignLength);
    OpNameEdit = lineField(this, QStringLiteral("OpNameEdit"), R::OpNameLength);
    LocationEdit = lineField(this, QStringLiteral("LocationEdit"), R::LocationLength);

    ScenarioDater = new QDateEdit(this);
    ScenarioDater->setObjectName(QStringLiteral("ScenarioDater"));
    ScenarioDater->setCalendarPopup(true);
    // The range goes in before the date, because a date edit forces its value into whatever range
    // it has at that moment.
    ScenarioDater->setDateRange(R::FirstDate(), R::LastDate());
    ScenarioDater->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ScenarioDater->setDate(R::StartDate());
    DateStat = new QLabel(this);
    DateStat->setObjectName(QStringLiteral("DateStat"));

    TurnSlide = new QSlider(Qt::Horizontal, this);
    TurnSlide->setObjectName(QStringLiteral("TurnSlide"));
    TurnSlide->setRange(R::MinTurns, R::MaxTurns);
    // Set before the signal below is connected, which is why the label is created with the same
    // number instead of waiting for an update.
    TurnSlide->setValue(R::MinTurns);
    TurnSlide->setPageStep(1);
    TurnSlide->setTickPosition(QSlider::TicksBelow);
    TurnVal = new QLabel(QString::number(R::MinTurns), this);
    TurnVal->setObjectName(QStringLiteral("TurnVal"));
    // Room for three digits is reserved so the layout doesn't shift as the number grows.
    TurnVal->setMinimumWidth(TurnVal->fontMetrics().horizontalAdvance(QStringLiteral("000")));

    BackgroundEdit = textField(this, QStringLiteral("BackgroundEdit"));
    RulesEdit = textField(this, QStringLiteral("RulesEdit"));

    ScenImageWell = new DropImageWell(this);
    ScenImageWell->setObjectName(QStringLiteral("ScenImageWell"));
    ScenImageWell->setAccessibleName(QStringLiteral("Picture"));
    ScenImageWell->setInteraction(&interaction);
    ScenImageWell->SetPixSize(R::ScenarioPictureSize);
    ScenImageWell->setFixedSize(176, 176);

    auto *grid = new QGridLayout(this);
    grid->addWidget(labelFor(QStringLiteral("Campaign:"), CampainEdit, this), 0, 0);
    grid->addWidget(CampainEdit, 0, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Operation name:"), OpNameEdit, this), 1, 0);
    grid->addWidget(OpNameEdit, 1, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Date:"), ScenarioDater, this), 2, 0);
    grid->addWidget(ScenarioDater, 2, 1);
    grid->addWidget(DateStat, 2, 2, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("Location:"), LocationEdit, this), 3, 0);
    grid->addWidget(LocationEdit, 3, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Turns:"), TurnSlide, this), 4, 0);
    grid->addWidget(TurnSlide, 4, 1, 1, 2);
    grid->addWidget(TurnVal, 4, 3);
    grid->addWidget(labelFor(QStringLiteral("Background:"), BackgroundEdit, this), 5, 0, Qt::AlignTop);
    grid->addWidget(BackgroundEdit, 5, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Special Rules:"), RulesEdit, this), 6, 0, Qt::AlignTop);
    grid->addWidget(RulesEdit, 6, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("Picture"), ScenImageWell, this), 0, 4, Qt::AlignHCenter);
    // Spans rows 1 to 4, beside the single-line fields, so its height doesn't stretch one of them.
    grid->addWidget(ScenImageWell, 1, 4, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    // Background and special rules share the spare height equally; the other rows keep their
    // natural height.
    grid->setRowStretch(5, 1);
    grid->setRowStretch(6, 1);

    // The page's own label is updated before the signal is passed on, so listeners find it already
    // showing the new date.
    connect(ScenarioDater, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        showDate(d);
        emit dateChanged(d);
    });
    connect(TurnSlide, &QSlider::valueChanged, this, [this](int turns) { TurnVal->setText(QString::number(turns)); });
    // The starting date was set before the connection existed, so the label needs this first call.
    showDate(ScenarioDater->date());
}

void OperationPage::showDate(const QDate &date) {
    // The edit field shows a fixed year-month-day form; this label gives the same date written out
    // in the default locale's long format.
    DateStat->setText(QLocale().toString(date, QLocale::LongFormat));
}

QDate OperationPage::date() const {
    return ScenarioDater->date();
}

void OperationPage::setFields(const scenarios::ScenarioRecord &s, const QImage &picture) {
    CampainEdit->setText(s.campaign);
    OpNameEdit->setText(s.opName);
    // Emits dateChanged when the date differs from the one shown, so loading a record notifies
    // listeners just as an edit does.
    ScenarioDater->setDate(s.date);
    LocationEdit->setText(s.location);
    BackgroundEdit->setPlainText(s.background);
    RulesEdit->setPlainText(s.specialRules);
    // Brought through ClampTurns first; the slider would also hold the value to its own range, so
    // fields may return a different number from the one loaded.
    TurnSlide->setValue(R::ClampTurns(s.turns));
    ScenImageWell->SetImage(picture);
}

// Reads the controls as they stand and leaves the record's other members untouched. The picture
// isn't stored here; callers get it from picture().
void OperationPage::fields(scenarios::ScenarioRecord &s) const {
    s.campaign = CampainEdit->text();
    s.opName = OpNameEdit->text();
    s.date = ScenarioDater->date();
    s.location = LocationEdit->text();
    s.background = BackgroundEdit->toPlainText();
    s.specialRules = RulesEdit->toPlainText();
    s.turns = TurnSlide->value();
}

QImage OperationPage::picture() const {
    return ScenImageWell->GetImage();
}

// Only the exact spelling "Campain" reaches the campaign field; any other name, even an empty one,
// puts the focus on the operation name.
void OperationPage::focusField(const QString &field) {
    (field == QLatin1String("Campain") ? CampainEdit : OpNameEdit)->setFocus(Qt::OtherFocusReason);
}

} // namespace zorv::gui
