/*
 * Builds five columns of sensitivity controls and keeps them in step with the session's profile in
 * both directions. User input arrives through lambdas bound to a row, is written to the profile
 * through session_.Edit, and the widgets are then set again from the result. Setting a widget from
 * code can emit its signals too, so the bar handlers stop once the values agree and the radio
 * handlers are held off by levelHandlersDetached_. A refresh uses the pointers in rows_ unchecked,
 * so the constructor has to fill every row first.
 */
#include "config_app/pages/dpi_pointer/DpiPointerPage.h"

#include "config_app/pages/PageServices.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/SkinFonts.h"
#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinTrackBar.h"

#include <QLabel>
#include <QPainter>

namespace zrv {

namespace {

// A level button: it stays pressed while its level is off. Its look follows the three
// styles of the level (off, on, on and in use), not the pressed state.
class DpiLevelButton : public TSkinPictureButton {
public:
    using TSkinPictureButton::TSkinPictureButton;

protected:
    // The look name is a dynamic property set by RefreshDpiLevels. A button that has not been
    // given one yet yields an empty string and is drawn as off. The current level shows as pressed
    // even under the mouse; the others react to hovering.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QString look = property("dpiLook").toString();
        const bool current = look == QLatin1String("MYDPIBTNCURRENTA");
        const bool off = look == QLatin1String("MYDPIBTN") || look.isEmpty();
        const skin::ButtonState state = current        ? skin::ButtonState::Pressed
                                        : underMouse() ? skin::ButtonState::Hot
                                                       : skin::ButtonState::Normal;
        skin::PaintButtonFace(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                              skin::ButtonKind::Standard, state);
        painter.setPen(QColor::fromRgba(off ? skin::TextMuted : skin::Text));
        painter.drawText(rect(), Qt::AlignCenter, off ? text() + QStringLiteral(" ✕") : text());
    }
};

constexpr int ColumnLeft = 24;
constexpr int ColumnStep = 150;
constexpr int BarTop = 82;
constexpr int BarHeight = 220;
constexpr int BarWidth = 26;
} // namespace

DpiPointerPage::DpiPointerPage(EditingSession& session, PageServices& services, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout2"), parent), session_(session), services_(services) {
    auto* levels = new QWidget(this);
    levels->setObjectName(QStringLiteral("LayoutDPISwitch"));
    // The columns end at 82 + 220 + 36 = 338 and this strip starts at 342, so the radios do not
    // overlap them.
    levels->setGeometry(0, BarTop + BarHeight + 40, ColumnLeft + 5 * ColumnStep, 30);
    for (int i = 0; i < DpiRowCount; ++i)
        CreateRow(i);
    for (int i = 0; i < DpiRowCount; ++i) {
        auto* radio = new TSkinRadioButton(QStringLiteral("DPIL%1").arg(i + 1),
                                           QStringLiteral("DPI%1").arg(i + 1),
                                           QStringLiteral("DPIINDEXSEL"), levels);
        radio->setProperty("tag", i);
        radio->setGeometry(ColumnLeft + i * ColumnStep + 22, 4, 90, 22);
        // The radio that loses the choice may emit toggled(false), which is ignored. The flag
        // keeps a refresh from being taken for a user's choice, which would edit the profile and
        // call writeDpiNow.
        connect(radio, &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (checked && !levelHandlersDetached_)
                CurrentLevelChecked(i);
        });
        rows_[static_cast<size_t>(i)].current = radio;
    }
}

void DpiPointerPage::CreateRow(int i) {
    DpiRow& row = rows_[static_cast<size_t>(i)];
    auto* rect = new QWidget(this);
    rect->setObjectName(QStringLiteral("RectCPI%1").arg(i + 1));
    rect->setGeometry(ColumnLeft + i * ColumnStep, 0, ColumnStep - 16, BarTop + BarHeight + 36);
    const QString n = QString::number(i + 1);

    row.level = new DpiLevelButton(QStringLiteral("BtnCPI") + n, QStringLiteral("DPI") + n, rect);
    row.level->setGeometry(12, 0, 110, 28);
    row.level->SetStaysPressed(true);
    row.level->setProperty("tag", i);
    row.level->setFont(QFont(QString::fromUtf8(skin_fonts::Title), 10, QFont::Bold));
    // Unlike toggled, clicked is not emitted by setChecked, so a refresh can set the pressed state
    // without reaching LevelToggled.
    connect(row.level, &QAbstractButton::clicked, this, [this, i] { LevelToggled(i); });

    row.link = new TSkinCheckBox(QStringLiteral("CheckCPI") + n, QStringLiteral("LINK XY"), rect);
    row.link->setGeometry(22, 34, 100, 20);
    row.link->setProperty("tag", i);
    connect(row.link, &QAbstractButton::toggled, this, [this, i](bool checked) {
        // A 1 in UseDiffentXY means that the axes are linked: SetDpiValue then writes both.
        // Ticking the box leaves X and Y as they are until a bar moves.
        session_.Edit(
            [i, checked](TMouseProfileInfo& p) { p.ConfigInfo.UseDiffentXY[i] = checked ? 1 : 0; });
    });

    const std::pair<DpiAxis, const char*> axes[] = {{DpiAxis::X, "X"}, {DpiAxis::Y, "Y"}};
    for (auto [axis, letter] : axes) {
        const int left = axis == DpiAxis::X ? 20 : 80;
        auto* caption = new QLabel(QStringLiteral("%1-AXIS").arg(QLatin1String(letter)), rect);
        caption->setObjectName(QStringLiteral("TextCPI%1%2").arg(n, QLatin1String(letter)));
        caption->setGeometry(left - 14, 60, 56, 18);
        caption->setAlignment(Qt::AlignCenter);
        auto* bar = new TSkinTrackBar(QStringLiteral("TrackCPI%1%2").arg(n, QLatin1String(letter)),
                                      Qt::Vertical, rect);
        // The range is set before the handler is connected: a new slider stands at 0 and is moved
        // up to 50 here, and that signal would reach DpiValueChanged while row.x and row.y are
        // still null.
        bar->setRange(DpiMinimum, DpiMaximum);
        bar->SetFrequency(DpiStep);
        bar->setTracking(true);
        bar->setProperty("tag", static_cast<int>(axis));
        bar->setProperty("bindingName", QStringLiteral("CPI") + n);
        bar->setGeometry(left + 1, BarTop, BarWidth, BarHeight);
        auto* text = new QLabel(rect);
        text->setObjectName(QStringLiteral("TxtCPI%1%2Num").arg(n, QLatin1String(letter)));
        text->setGeometry(left - 14, BarTop + BarHeight + 6, 56, 20);
        text->setAlignment(Qt::AlignCenter);
        connect(bar, &QAbstractSlider::valueChanged, this, [this, bar, axis](int value) {
            const int r =
                DpiRowOfBindingName(bar->property("bindingName").toString().toStdString());
            DpiValueChanged(r, axis, value);
        });
        (axis == DpiAxis::X ? row.x : row.y) = bar;
        (axis == DpiAxis::X ? row.xText : row.yText) = text;
    }
}

std::vector<ProfilePart> DpiPointerPage::Parts() const {
    return {ProfilePart::Dpi};
}

void DpiPointerPage::DpiValueChanged(int r, DpiAxis axis, int value) {
    if (r < 0)
        return;
    session_.Edit(
        [r, axis, value](TMouseProfileInfo& p) { SetDpiValue(p.ConfigInfo, r, axis, value); });
    const TCPISTATE& state = session_.Profile().ConfigInfo.CPIState[r];
    DpiRow& row = rows_[static_cast<size_t>(r)];
    // With LINK XY the other bar follows; its own handler then finds the values equal.
    TSkinTrackBar* other = axis == DpiAxis::X ? row.y : row.x;
    // Linked example: the X bar goes to 800, the edit stores 800 for both axes and the Y bar is
    // set to 800. Its handler stores the same values, finds the X bar already at 800 and stops.
    const int otherValue = axis == DpiAxis::X ? state.Y : state.X;
    if (other->value() != otherValue)
        other->setValue(otherValue);
    row.xText->setText(QString::number(state.X));
    row.yText->setText(QString::number(state.Y));
}

void DpiPointerPage::LevelToggled(int r) {
    DpiRow& row = rows_[static_cast<size_t>(r)];
    // The button has already changed its state when clicked arrives, and pressed means off, so a
    // released button asks for enabling.
    const bool enable = !row.level->isChecked();
    bool accepted = false;
    session_.Edit([r, enable, &accepted](TMouseProfileInfo& p) {
        accepted = SetDpiLevelEnabled(p.ConfigInfo, r, enable);
    });
    if (!accepted)
        row.level->setChecked(false); // the last enabled level springs back
    else
        SetDpiRowEnabled(r, enable);
    // Needed after a refusal as well, since SetDpiLevelEnabled may have moved the current level to
    // the first enabled one.
    RefreshDpiLevels();
}

void DpiPointerPage::CurrentLevelChecked(int r) {
    session_.Edit([r](TMouseProfileInfo& p) { p.ConfigInfo.CurrentCPIIndex = r; },
                  EditMarks{false, false});
    RefreshDpiLevels();
    if (services_.writeDpiNow)
        services_.writeDpiNow(session_.Profile());
}

// The level button is left out because it must stay clickable to turn the level on again; the
// radio is enabled or disabled in RefreshDpiLevels.
void DpiPointerPage::SetDpiRowEnabled(int r, bool enabled) {
    const DpiRow& row = rows_[static_cast<size_t>(r)];
    for (QWidget* w : std::initializer_list<QWidget*>{row.link, row.x, row.y, row.xText, row.yText})
        w->setEnabled(enabled);
}

void DpiPointerPage::RefreshDpiLevels() {
    levelHandlersDetached_ = true;
    const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
    // Rows past CPILevel are not touched here, so they keep the look and radio state they had.
    for (int i = 0; i < DpiLevelsInUse(config); ++i) {
        DpiRow& row = rows_[static_cast<size_t>(i)];
        const DpiButtonLook look = DpiLevelLook(config, i);
        row.level->setProperty("dpiLook", look == DpiButtonLook::Current   ? "MYDPIBTNCURRENTA"
                                          : look == DpiButtonLook::Enabled ? "MYDPIBTNA"
                                                                           : "MYDPIBTN");
        row.level->setChecked(look == DpiButtonLook::Disabled);
        row.current->setChecked(i == config.CurrentCPIIndex);
        row.current->setEnabled(look != DpiButtonLook::Disabled);
        // A changed dynamic property does not repaint the button by itself, and going from enabled
        // to current leaves the checked state as it was.
        row.level->update();
    }
    levelHandlersDetached_ = false;
}

void DpiPointerPage::RefreshFromProfile(ProfilePart part) {
    if (part != ProfilePart::Dpi)
        return;
    for (int i = 0; i < DpiRowCount; ++i) {
        const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
        // A copy, because setting the bars below can run their handlers, which write to this same
        // entry of the profile.
        const TCPISTATE state = config.CPIState[i];
        DpiRow& row = rows_[static_cast<size_t>(i)];
        SetDpiRowEnabled(i, state.Enabled == 1);
        row.level->setChecked(state.Enabled != 1);
        row.link->setChecked(config.UseDiffentXY[i] == 1);
        row.x->setValue(state.X);
        row.y->setValue(state.Y);
        // Read from the profile again, as the bar handlers may have stored other numbers than the
        // copy holds, such as 50 for a value below the range.
        row.xText->setText(QString::number(session_.Profile().ConfigInfo.CPIState[i].X));
        row.yText->setText(QString::number(session_.Profile().ConfigInfo.CPIState[i].Y));
    }
    RefreshDpiLevels();
}

void DpiPointerPage::ApplySkin(TImageDataBase&) {}
void DpiPointerPage::Retranslate() {}

} // namespace zrv
