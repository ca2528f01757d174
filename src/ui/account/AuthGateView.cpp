/*
 * Builds the account card once, then keeps it matched to two sources: the form state and the
 * account client. Edits and clicks go into AuthGateState, whose changed signal, like the client's
 * busy and message signals, ends in refresh(), which rewrites visibility, texts and button state
 * in full. The legal sheet follows the same loop: a link stores a document in the state, and
 * syncLegalSheet() puts up or takes down the sheet to match. refresh() uses the card's widgets
 * unconditionally, so the constructor must run buildCard() before it.
 */
#include "ui/account/AuthGateView.h"

#include "services/AuthManager.h"
#include "ui/Card.h"
#include "ui/Sheet.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"
#include "ui/BrandLogo.h"
#include "ui/Labels.h"
#include "ui/account/LegalView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

// Width of the card's content without the body margins. The limit on the agreement text in
// buildCard() is derived from it too.
constexpr int kColumnWidth = 420;

QColor coral() { return colors::brandCoral(); }

// Each marker occurs twice in the sheet, and one arg() call replaces both of its occurrences.
// Border and horizontal padding add up to 10 in either state (1 + 9 unfocused, 1.5 + 8.5 focused),
// so the text does not move sideways when the field gains focus.
QString fieldStyle() {
    const QColor c = coral();
    return QStringLiteral(
               "QLineEdit { background: #ffffff; color: rgba(0,0,0,0.85); border: 1px solid rgba(0,0,0,0.15);"
               " border-radius: 7px; padding: 0px 9px; selection-background-color: rgba(%1,%2,%3,0.35);"
               " selection-color: rgba(0,0,0,0.85); }"
               "QLineEdit:focus { border: 1.5px solid rgb(%1,%2,%3); padding: 0px 8.5px; }")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

// The field is returned without a parent. The caller has to add it to a layout, which gives it an
// owner.
QLineEdit* makeField(const QString& placeholder, bool secure = false) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFont(textFont(TextStyle::Body));
    field->setFixedHeight(30);
    field->setStyleSheet(fieldStyle());
    if (secure) field->setEchoMode(QLineEdit::Password);
    return field;
}

// Word wrap lets a long message grow downwards instead of widening the fixed-width card.
QLabel* makeText(const QString& text, TextStyle style, const QColor& color, Qt::Alignment align = Qt::AlignLeft) {
    QLabel* label = makeLabel(text, textFont(style), color);
    label->setWordWrap(true);
    label->setAlignment(align);
    return label;
}

/// A row of `widgets` with `spacing` between them, centred in the column.
QWidget* centredRow(std::initializer_list<QWidget*> widgets, int spacing, Qt::Alignment align = Qt::AlignVCenter) {
    // The equal stretches on both sides absorb the spare width, while the widgets, with stretch 0,
    // stay near their preferred size.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (QWidget* w : widgets) layout->addWidget(w, 0, align);
    layout->addStretch(1);
    return row;
}

// QLineEdit::setText() puts the cursor at the end and drops the selection. refresh() follows the
// person's own typing, so without the comparison an edit in the middle of a word would throw the
// cursor to the end.
void setTextKeepingCursor(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

AuthGateView::AuthGateView(services::AuthManager& auth, QWidget* parent)
    : QWidget(parent), m_auth(auth), m_state(auth) {
    buildCard();
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The single grid cell fills the window, so the centred card keeps its place when the window
    // is resized or rows are hidden.
    outer->addWidget(m_card, 0, 0, Qt::AlignCenter);

    connect(&m_state, &AuthGateState::changed, this, &AuthGateView::refresh);
    connect(&auth, &services::AuthManager::busyChanged, this, &AuthGateView::refresh);
    connect(&auth, &services::AuthManager::errorMessageChanged, this, &AuthGateView::refresh);
    connect(&auth, &services::AuthManager::infoMessageChanged, this, &AuthGateView::refresh);
    // No signal has fired yet, so this first call fills in the titles, the footer and the rows
    // that belong to the starting mode.
    refresh();
}

AuthGateView::~AuthGateView() {
    // A legal sheet still up (the account was established while it was open) goes first, cut off from
    // this screen: its close handler writes the form state, which is gone before the base class deletes
    // its children.
    if (Sheet* sheet = std::exchange(m_sheet, nullptr)) {
        // Only the connections that end in this screen are cut, so deleting the sheet cannot call
        // back into it.
        disconnect(sheet, nullptr, this, nullptr);
        // Deleted at once, not with deleteLater(), because a deferred deletion would run after the
        // state is gone.
        delete sheet;
    }
}

void AuthGateView::buildCard() {
    CardStyle style;
    style.fill = colors::windowBackground();
    style.border = colors::withOpacity(colors::label(), 0.08);
    style.borderWidth = 1;
    style.cornerRadius = 20;
    // The alpha is 0.35 * 255 = 89.25, rounded to 89.
    style.shadow = Shadow{QColor(0, 0, 0, qRound(0.35 * 255)), 36, QPointF(0, 14)};
    style.padding = 28;
    m_card = new Card(style, this);
    QVBoxLayout* column = m_card->body();
    column->setSpacing(16);
    const QMargins margins = column->contentsMargins();
    // The margins are read back from the card's body, so the content keeps its 420 whatever
    // padding the card applies. With margins of 28 on each side, the card would be 476 wide.
    m_card->setFixedWidth(kColumnWidth + margins.left() + margins.right());

    // Header.
    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(4);
    headerLayout->addWidget(new BrandLogo(36), 0, Qt::AlignHCenter);
    headerLayout->addWidget(makeText(QStringLiteral("Sign in to continue"), TextStyle::Caption,
                                     colors::secondaryLabel(), Qt::AlignHCenter));
    column->addWidget(header);

    m_modePicker = new SegmentedControl({QStringLiteral("Create account"), QStringLiteral("Log in")});
    // Index 0 is sign-up here and in refresh(), so the order of the two titles must change
    // together with both places.
    connect(m_modePicker, &SegmentedControl::activated, this,
            [this](int index) { m_state.setMode(index == 0 ? AuthGateMode::signUp : AuthGateMode::logIn); });
    column->addWidget(m_modePicker);

    m_firstName = makeField(QStringLiteral("First name"));
    m_lastName = makeField(QStringLiteral("Last name"));
    m_nameRow = new QWidget;
    auto* names = new QHBoxLayout(m_nameRow);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(8);
    names->addWidget(m_firstName);
    names->addWidget(m_lastName);
    column->addWidget(m_nameRow);
    m_company = makeField(QStringLiteral("Company"));
    column->addWidget(m_company);
    m_email = makeField(QStringLiteral("Email"));
    column->addWidget(m_email);
    m_password = makeField(QStringLiteral("Password"), true);
    column->addWidget(m_password);
    // textEdited fires for the person's edits but not for setText(), so the texts refresh() writes
    // into the fields do not come back to the state as new input.
    connect(m_firstName, &QLineEdit::textEdited, &m_state, &AuthGateState::setFirstName);
    connect(m_lastName, &QLineEdit::textEdited, &m_state, &AuthGateState::setLastName);
    connect(m_company, &QLineEdit::textEdited, &m_state, &AuthGateState::setCompany);
    connect(m_email, &QLineEdit::textEdited, &m_state, &AuthGateState::setEmail);
    connect(m_password, &QLineEdit::textEdited, &m_state, &AuthGateState::setPassword);
    // Return sends the form from either field a returning user types in last.
    connect(m_email, &QLineEdit::returnPressed, &m_state, &AuthGateState::submit);
    connect(m_password, &QLineEdit::returnPressed, &m_state, &AuthGateState::submit);

    m_forgot = new LinkButton(QStringLiteral("Forgot password?"), textFont(TextStyle::Caption));
    connect(m_forgot, &LinkButton::clicked, &m_state, &AuthGateState::sendReset);
    m_forgotRow = new QWidget;
    auto* forgot = new QHBoxLayout(m_forgotRow);
    forgot->setContentsMargins(0, 0, 0, 0);
    forgot->addStretch(1);
    forgot->addWidget(m_forgot);
    column->addWidget(m_forgotRow);

    m_agree = new CheckBox(coral());
    connect(m_agree, &CheckBox::toggled, &m_state, &AuthGateState::setAgreedToTerms);
    const QString coralCss = coral().name(QColor::HexRgb);
    auto* agreement = makeText(QStringLiteral("I agree to the <span style=\"color:%1\">Terms of Use</span> and "
                                              "<span style=\"color:%1\">Privacy Policy</span>.")
                                   .arg(coralCss),
                               TextStyle::Caption, colors::label());
    agreement->setTextFormat(Qt::RichText);
    // As wide as its one line needs, wrapping only when the column is narrower than that.
    const int agreementWidth =
        QFontMetrics(agreement->font())
            .horizontalAdvance(QStringLiteral("I agree to the Terms of Use and Privacy Policy."));
    // The row's stretches would otherwise squeeze this wrapping label below its one-line width.
    // The width is measured on the sentence without its markup, which has to be kept equal to the
    // visible words above, plus 2 to spare. The upper limit leaves room for the box and the row's
    // spacing of 8: with a box 16 wide it is 420 - 16 - 8 = 396.
    agreement->setMinimumWidth(std::min(agreementWidth + 2, kColumnWidth - m_agree->sizeHint().width() - 8));
    m_agreeRow = centredRow({m_agree, agreement}, 8, Qt::AlignTop);
    column->addWidget(m_agreeRow);

    // The coloured words in the agreement are plain spans that do not react to clicks, so these
    // two links are the way to open the documents.
    m_readTerms = new LinkButton(QStringLiteral("Read Terms of Use"), textFont(TextStyle::Caption2));
    m_readPrivacy = new LinkButton(QStringLiteral("Read Privacy Policy"), textFont(TextStyle::Caption2));
    connect(m_readTerms, &LinkButton::clicked, this, [this] { m_state.setShowingLegal(LegalDoc::terms); });
    connect(m_readPrivacy, &LinkButton::clicked, this, [this] { m_state.setShowingLegal(LegalDoc::privacy); });
    m_legalRow = centredRow({m_readTerms, m_readPrivacy}, 14);
    column->addWidget(m_legalRow);

    m_errorRow = buildBanner(QStringLiteral("exclamationmark.triangle.fill"), colors::red(), m_errorText);
    column->addWidget(m_errorRow);
    m_infoRow = buildBanner(QStringLiteral("checkmark.circle.fill"), colors::green(), m_infoText);
    column->addWidget(m_infoRow);

    m_submit = new SubmitButton(coral());
    connect(m_submit, &SubmitButton::clicked, &m_state, &AuthGateState::submit);
    column->addWidget(m_submit);

    m_footer = makeText(QString(), TextStyle::Caption2, colors::tertiaryLabel(), Qt::AlignHCenter);
    column->addWidget(m_footer);
}

// Returns the whole row and hands its label back through `text`, because refresh() needs both: the
// row to show or hide, the label to fill.
QWidget* AuthGateView::buildBanner(const QString& symbol, const QColor& color, QLabel*& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolIcon(symbol, 12, color), 0, Qt::AlignTop);
    text = makeText(QString(), TextStyle::Caption, color);
    // Messages come from the account client, so plain text makes a character such as "<" appear as
    // itself instead of being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text, 1);
    return row;
}

// Idempotent: it reads the current values and keeps none of its own, so it may run after any
// signal and in any order. Switching mode only hides rows here, and the layout closes up around
// them.
void AuthGateView::refresh() {
    const bool signUp = m_state.mode() == AuthGateMode::signUp;
    m_modePicker->setCurrentIndex(signUp ? 0 : 1);
    m_nameRow->setVisible(signUp);
    m_company->setVisible(signUp);
    m_forgotRow->setVisible(!signUp);
    m_agreeRow->setVisible(signUp);
    m_legalRow->setVisible(signUp);

    setTextKeepingCursor(m_firstName, m_state.firstName());
    setTextKeepingCursor(m_lastName, m_state.lastName());
    setTextKeepingCursor(m_company, m_state.company());
    setTextKeepingCursor(m_email, m_state.email());
    setTextKeepingCursor(m_password, m_state.password());
    // The box is written only when it differs, so a toggle that came from the box itself is not
    // written back to it.
    if (m_agree->isChecked() != m_state.agreedToTerms()) m_agree->setChecked(m_state.agreedToTerms());

    // A message is optional: without one the row is hidden and its label emptied, so no old text
    // stays behind in it.
    const auto& error = m_auth.errorMessage();
    m_errorRow->setVisible(error.has_value());
    m_errorText->setText(error.value_or(QString()));
    const auto& info = m_auth.infoMessage();
    m_infoRow->setVisible(info.has_value());
    m_infoText->setText(info.value_or(QString()));

    m_submit->setText(m_state.submitTitle());
    m_submit->setBusy(m_auth.busy());
    // Validity and enabling are passed separately because they differ while a request runs: a
    // complete form is then still valid, but the button is disabled.
    m_submit->setFormValid(m_state.canSubmit());
    m_submit->setEnabled(m_state.submitEnabled());
    m_footer->setText(m_state.footerText());
    syncLegalSheet();
}

// Acts only when state and sheet disagree, so repeated refreshes do nothing. Choosing another
// document while a sheet is up leaves that sheet as it is, since only presence is compared.
void AuthGateView::syncLegalSheet() {
    const auto& doc = m_state.showingLegal();
    if (doc && !m_sheet) {
        m_sheet = new Sheet(this);
        m_sheet->setWindowTitle(legalTitle(*doc));
        m_sheet->setPadding(0);
        // "Done" does not close the sheet directly. It clears the document in the state, and the
        // resulting refresh comes back here to take the sheet down.
        m_sheet->setContent(new LegalView(*doc, [this] { m_state.setShowingLegal(std::nullopt); }));
        // However the sheet goes (its button, Escape, the close box), the state follows.
        connect(m_sheet, &Sheet::closed, this, [this] { m_state.setShowingLegal(std::nullopt); });
        m_sheet->present();
    } else if (!doc && m_sheet) {
        // The pointer is cleared before close(), because closing can emit closed and lead back
        // into this function. That nested call then finds neither a document nor a sheet and
        // stops.
        Sheet* sheet = std::exchange(m_sheet, nullptr);
        sheet->close();
        // This may be running inside a signal of the sheet or a click in its content, so the
        // deletion waits until control is back in the event loop.
        sheet->deleteLater();
    }
}

void AuthGateView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient is rebuilt from the current height at each paint, so it spans the window after
    // a resize. Both stops are translucent; the lower one has alpha 0.55 * 255 = 140.25, rounded
    // to 140.
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, colors::withOpacity(coral(), 0.22));
    backdrop.setColorAt(1, QColor(0, 0, 0, qRound(0.55 * 255)));
    painter.fillRect(rect(), backdrop);
}

}  // namespace corvane::ui
