/*
 * Shows a record in a dialog for insert, change or view, and runs a delete with no window at all.
 * Widgets are bound to record fields by the bind calls or buildPage, and each bound widget is
 * watched by eventFilter. An entry is read back when the user moves focus out of it: it is parsed
 * by its picture, range-checked, and either stored with fieldAccepted or refused with a message
 * that brings focus back. start reads the thread's request code, opens the file and procedure, and
 * copies the caller's buffer. finish restores that copy unless something was written, then closes
 * the file and procedure, sets the response code, schedules deletion and calls `done` once.
 * Bindings should exist before start, which sets them read-only for a view.
 */
#include "platform/qt/UpdateForm.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/format/PictureFormatter.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/NamedPictures.h"
#include "platform/qt/TextEntry.h"
#include "platform/qt/WindowHelp.h"

namespace ntx {
namespace {

// Focus that the user moved on purpose; a window going to the back or a popup menu
// opening takes the focus away without ending the entry.
bool movedByUser(Qt::FocusReason reason) {
    // OtherFocusReason counts as a user move, so the focus that start and moveFocusTo set reaches
    // entryFocused. Focus lost to a popup or to window deactivation does not count.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

// Modifiers are compared exactly, so Ctrl+Shift+H is not the history key.
bool isHistoryKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_H && key->modifiers() == Qt::ControlModifier;
}

}  // namespace

// procedure_ is bound to this dialog as a resizable window but is not opened until start. The
// buttons exist here, but layOut places them.
UpdateForm::UpdateForm(WindowContext& app, LogicalThread& thread, FileAccessManager& file,
                       std::string procedureName, QWidget* owner, Done done)
    : QDialog(owner),
      app_(app),
      thread_(thread),
      file_(file),
      procedure_(procedureName, thread, app.settings, this, true),
      done_(std::move(done)) {
    setObjectName(QString::fromStdString(procedureName));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    // OK is watched so that keyboard focus reaching it can run the entry checks.
    ok_->installEventFilter(this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CANCEL"));
    help_ = new QPushButton(this);
    help_->setObjectName(QStringLiteral("HELP"));
    help_->setAccessibleName(QStringLiteral("Help"));
    connect(ok_, &QPushButton::clicked, this, &UpdateForm::okPressed);
    // Cancel goes through reject, as Esc does, so unsaved changes are asked about.
    connect(cancel_, &QPushButton::clicked, this, &UpdateForm::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        // Pending typing is taken first so the record matches the window when help is looked up.
        updateRecordFromWindow();
        app_.ui.help.lookUpKeyword(helpKeyword_, "Help Topic", "Not Found");
    });
}

UpdateForm::~UpdateForm() = default;

QKeySequence UpdateForm::historyKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

// ---- Building ----

UpdateForm::Binding& UpdateForm::bind(QWidget* widget, int field, Kind kind,
                                      std::string_view picture) {
    Picture p;
    if (!picture.empty()) {
        const auto parsed = parsePicture(picture);
        // An unknown picture stops a debug build; otherwise the field is bound with the default
        // picture.
        Q_ASSERT_X(parsed.has_value(), "UpdateForm::bind", "a picture this program knows");
        if (parsed) p = *parsed;
    }
    // Display controls are watched as well, but eventFilter passes them straight on.
    widget->installEventFilter(this);
    bindings_.push_back({widget, field, kind, p});
    return bindings_.back();
}

QLineEdit* UpdateForm::bindEntry(QLineEdit* entry, int field, std::string_view picture) {
    const Binding& b = bind(entry, field, Kind::Entry, picture);
    const FieldDef& f = record().def().fields[field];
    // No more characters than the field holds can be typed, so nothing is cut silently.
    if (b.picture.kind == PictureKind::Text && f.isText()) {
        entry->setMaxLength(std::min(b.picture.size, f.capacity()));
    }
    return entry;
}

QLineEdit* UpdateForm::bindDisplay(QLineEdit* entry, int field, std::string_view picture) {
    bind(entry, field, Kind::Display, picture);
    entry->setReadOnly(true);
    // Read-only and unfocusable, so a display is never pending and never taken.
    entry->setFocusPolicy(Qt::NoFocus);
    // Shown on the window's own colour, so it does not look like an entry to type into.
    QPalette shown = entry->palette();
    shown.setBrush(QPalette::Base, shown.brush(QPalette::Window));
    entry->setPalette(shown);
    return entry;
}

QCheckBox* UpdateForm::bindCheck(QCheckBox* box, int field) {
    bind(box, field, Kind::Check, {});
    // clicked comes from the user or click(), not from the setChecked in showValue, so showing a
    // value never writes it back.
    connect(box, &QCheckBox::clicked, this, [this, field](bool ticked) {
        if (finished_) return;
        record().setNumber(field, ticked ? 1 : 0);
        fieldAccepted(field);
    });
    return box;
}

QPlainTextEdit* UpdateForm::bindMemo(QPlainTextEdit* text) {
    bind(text, kMemoField, Kind::Memo, {});
    letTabMoveFocus(text);
    // As an entry takes no more characters than its field holds, the memo takes no more
    // than the record keeps; nothing typed is dropped later without the user seeing it.
    connect(text, &QPlainTextEdit::textChanged, text, [text] {
        // Characters are counted as UCS-4 code points, so a character outside the basic plane
        // counts once against kMemoCapacity.
        const QList<uint> characters = text->toPlainText().toUcs4();
        if (characters.size() <= kMemoCapacity) return;
        const auto kept = QString::fromUcs4(
            reinterpret_cast<const char32_t*>(characters.constData()), kMemoCapacity);
        QTextCursor cut(text->document());
        // The cursor position is the UTF-16 length of the kept prefix. Removing the tail raises
        // textChanged again, and that second call returns at the size check.
        cut.setPosition(static_cast<int>(kept.size()));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
    return text;
}

void UpdateForm::setCaptions(QString insert, QString change, QString view) {
    // start uses index 0 for insert, 1 for change and 2 for every other request.
    captions_[0] = std::move(insert);
    captions_[1] = std::move(change);
    captions_[2] = std::move(view);
}

void UpdateForm::setHelp(std::string topic, std::string keyword) {
    setUpWindowHelp(this, app_.ui.help, std::move(topic));
    helpKeyword_ = std::move(keyword);
}

// ---- Requests ----

void UpdateForm::start() {
    // Delete is handled before any resize or procedure_.open(), so this dialog is never shown or
    // placed for it.
    if (thread_.requestCode == DeleteRecord) {
        runDelete();
        return;
    }
    // The designed size is applied before open() restores the saved place, so a remembered size
    // wins.
    if (designedSize_.isValid()) resize(DialogUnits(font()).toPixels(designedSize_));
    // open() clears the thread's request code, which is why the delete test above reads it before
    // this call.
    request_ = procedure_.open();
    fileOpened_ = openShowing(file_).ok();
    if (!fileOpened_) {
        // The message has said why; there is nothing the window could show.
        thread_.errors().unregisterProcedure();
        thread_.responseCode = RequestCancelled;
        finished_ = true;
        deleteLater();
        // done_ is emptied before it is called, so it runs at most once even if finishing is
        // reached again.
        if (done_) std::exchange(done_, nullptr)(RequestCancelled);
        return;
    }
    RecordBuffer& buffer = record();
    // This copy of the caller's buffer is what finish puts back when nothing is written.
    callerValues_ = buffer.values();
    callerAsRead_ = buffer.valuesAsRead();
    callerPosition_ = buffer.position();
    if (request_ == InsertRecord) {
        // An insert starts from a cleared buffer, then primeRecord fills in its starting values.
        buffer.clear();
        primeRecord();
    }
    switch (request_) {
        case InsertRecord:
            setWindowTitle(captions_[0]);
            break;
        case ChangeRecord:
            setWindowTitle(captions_[1]);
            break;
        default:
            setWindowTitle(captions_[2]);
            break;
    }
    // Any code other than insert or change becomes a view, so an unexpected code shows the view
    // caption and locked controls.
    if (request_ != InsertRecord && request_ != ChangeRecord) {
        request_ = ViewRecord;
        for (const Binding& b : bindings_) {
            if (auto* e = qobject_cast<QLineEdit*>(b.widget)) e->setReadOnly(true);
            if (auto* t = qobject_cast<QPlainTextEdit*>(b.widget)) t->setReadOnly(true);
            // Check boxes have no read-only state, so they are disabled instead.
            if (b.kind == Kind::Check) b.widget->setEnabled(false);
        }
    }
    resetWindow();
    showCalledWindow(this);
    // OtherFocusReason counts as a user move, so entryFocused runs for the first entry.
    if (firstFocus_) firstFocus_->setFocus(Qt::OtherFocusReason);
    // The snapshot is taken after priming and display, so starting values do not count as changes
    // in anyChanges.
    atOpen_ = buffer.values();
}

void UpdateForm::runDelete() {
    // No window is shown, so none is placed or remembered either.
    ProcedureWindow windowless(procedure_.name(), thread_, app_.settings, nullptr, false);
    request_ = windowless.open();
    std::uint8_t response = RequestCancelled;
    if (openShowing(file_)) {
        const int answer = app_.ui.messages.show(
            {"Confirm Delete", "Are you sure you want to delete the highlighted record?",
             MessageIcon::Question, "&Yes|&No", 2});
        // The response is Completed only when the user answers 1 (Yes) and the removal succeeds;
        // otherwise it stays Cancelled.
        if (answer == 1 && file_.errors().shown(file_.remove())) response = RequestCompleted;
        // The file is closed whatever the answer.
        file_.close();
    }
    windowless.close();
    thread_.responseCode = response;
    finished_ = true;
    deleteLater();
    if (done_) std::exchange(done_, nullptr)(response);
}

void UpdateForm::okPressed() {
    // A click that lands while a refused entry waits for its focus changes nothing.
    if (finished_ || refused_) return;
    if (request_ == ViewRecord) {
        // A view writes nothing; finish puts the caller's buffer back.
        finish(RequestCompleted);
        return;
    }
    complete();
}

bool UpdateForm::complete() {
    // The method stops at the first refused entry or failed check, and the window stays open.
    if (!updateRecordFromWindow() || !checkEntries()) return false;
    okAccepted();
    // While every field is accepted in turn, resetWindow skips windowReset.
    acceptingAll_ = true;
    for (const Binding& b : bindings_) {
        // A field bound to two editable controls is accepted twice.
        if (b.kind != Kind::Display) fieldAccepted(b.field);
    }
    acceptingAll_ = false;
    display();
    const bool written =
        file_.errors().shown(request_ == InsertRecord ? file_.insert() : file_.update()).ok();
    // A refused write has been shown; the user's entries stay as they are.
    if (!written) return false;
    // The saved values are kept per record definition for the history key in later windows.
    thread_.fieldHistory[&record().def()] = record().values();
    finish(RequestCompleted);
    return true;
}

void UpdateForm::reject() {
    if (finished_) return;
    // Only an edit with changes asks first: answer 1 saves, answer 2 discards, and any other
    // answer keeps the window open.
    if ((request_ == InsertRecord || request_ == ChangeRecord) && anyChanges()) {
        const int answer =
            app_.ui.messages.show({"Save Record", "Do you want to save the changes to this record?",
                                   MessageIcon::Question, "&Yes|&No|&Cancel", 3});
        if (answer == 1) {
            // If complete refuses or fails to write, the window simply stays open.
            complete();
            return;
        }
        if (answer != 2) return;
    }
    finish(RequestCancelled);
}

void UpdateForm::finish(std::uint8_t response) {
    finished_ = true;
    // A view is restored even when completed, because it wrote nothing.
    if (response != RequestCompleted || request_ == ViewRecord) {
        // Nothing was written: the caller finds its buffer as it left it.
        record().loadStored(callerAsRead_, callerPosition_);
        // setValues runs after loadStored, so callerValues_ are the buffer's values when finish
        // returns.
        record().setValues(callerValues_);
    }
    QDialog::done(response == RequestCompleted ? QDialog::Accepted : QDialog::Rejected);
    // fileOpened_ is cleared so the file is closed only once.
    if (fileOpened_) file_.close();
    fileOpened_ = false;
    procedure_.close();
    // The response is set before done_ runs, so the callback can read it.
    thread_.responseCode = response;
    // Deletion waits for the event loop; until then, finished_ turns away events and queued
    // timers.
    deleteLater();
    if (done_) std::exchange(done_, nullptr)(response);
}

bool UpdateForm::anyChanges() const {
    // First the record is compared with its state at opening, then any entry still being typed is
    // checked.
    if (record().values() != atOpen_) return true;
    for (const Binding& b : bindings_) {
        if (isPending(b)) return true;
    }
    return false;
}

// ---- Showing and taking values ----

std::string UpdateForm::displayText(const Binding& b) const {
    const FieldValue& value = record().values().fields[static_cast<std::size_t>(b.field)];
    // A text picture on a number field formats the number's decimal digits; take reads such an
    // entry back as a number of the same size.
    if (b.picture.kind == PictureKind::Text && !record().def().fields[b.field].isText()) {
        return formatText(b.picture, std::to_string(value.number));
    }
    return formatValue(b.picture, value, locale_);
}

void UpdateForm::showValue(const Binding& b) {
    switch (b.kind) {
        case Kind::Entry:
        case Kind::Display: {
            auto* e = static_cast<QLineEdit*>(b.widget);
            const QString text = QString::fromStdString(displayText(b));
            // setText only runs when the text differs, which keeps the cursor. Clearing the
            // modified flag marks the entry as not pending.
            if (e->text() != text) e->setText(text);
            e->setModified(false);
            break;
        }
        case Kind::Check:
            static_cast<QCheckBox*>(b.widget)->setChecked(record().number(b.field) != 0);
            break;
        case Kind::Memo: {
            auto* t = static_cast<QPlainTextEdit*>(b.widget);
            const QString text = QString::fromStdString(record().memo());
            if (t->toPlainText() != text) t->setPlainText(text);
            t->document()->setModified(false);
            break;
        }
    }
}

void UpdateForm::display() {
    // What the user is still typing stays; it is taken when the entry is left.
    for (const Binding& b : bindings_) {
        // What the user is still typing in an entry is left untouched.
        if (!isPending(b)) showValue(b);
    }
}

void UpdateForm::displayField(int field) {
    for (const Binding& b : bindings_) {
        if (b.field == field && !isPending(b)) showValue(b);
    }
}

void UpdateForm::resetWindow() {
    // windowReset is skipped while complete accepts every field.
    if (!acceptingAll_) windowReset();
    display();
}

QWidget* UpdateForm::entryOf(int field) const {
    for (const Binding& b : bindings_) {
        // The first editable binding of the field is returned; a field with only displays gives
        // nullptr.
        if (b.field == field && b.kind != Kind::Display) return b.widget;
    }
    return nullptr;
}

void UpdateForm::moveFocusTo(QWidget* control) {
    if (control == nullptr) return;
    // The control may lie on a tab that is not showing.
    for (QWidget* w = control->parentWidget(); w != nullptr && w != this; w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (tabs == nullptr) continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(control)) tabs->setCurrentIndex(i);
        }
    }
    control->setFocus(Qt::OtherFocusReason);
}

const UpdateForm::Binding* UpdateForm::bindingOf(const QObject* widget) const {
    for (const Binding& b : bindings_) {
        if (b.widget == widget) return &b;
    }
    return nullptr;
}

// Pending means editable and edited since showValue last set it. Check boxes are never pending
// because a click stores them at once.
bool UpdateForm::isPending(const Binding& b) const {
    if (b.kind == Kind::Entry) {
        auto* e = static_cast<const QLineEdit*>(b.widget);
        return !e->isReadOnly() && e->isModified();
    }
    if (b.kind == Kind::Memo) {
        auto* t = static_cast<const QPlainTextEdit*>(b.widget);
        return !t->isReadOnly() && t->document()->isModified();
    }
    return false;
}

bool UpdateForm::updateRecordFromWindow() {
    for (const Binding& b : bindings_) {
        // The loop stops at the first refused entry, so later entries are not taken.
        if (isPending(b) && !take(b)) return false;
    }
    return true;
}

bool UpdateForm::take(const Binding& b) {
    RecordBuffer& buffer = record();
    if (b.kind == Kind::Memo) {
        auto* t = static_cast<QPlainTextEdit*>(b.widget);
        buffer.setMemo(t->toPlainText().toStdString());
        showValue(b);
        fieldAccepted(kMemoField);
        return true;
    }
    auto* e = static_cast<QLineEdit*>(b.widget);
    const FieldDef& f = buffer.def().fields[b.field];
    const std::string typed = e->text().toStdString();
    // A text picture on a number field is read as a number picture of the same size; everything
    // else goes through readEntry with the locale.
    EntryResult read = b.picture.kind == PictureKind::Text && !f.isText()
                           ? parseNumberEntry(Picture{PictureKind::Number, b.picture.size}, typed)
                           : readEntry(b.picture, typed, locale_);
    // Numbers outside the field's range are refused with the trimmed text the user typed.
    if (read && !f.isText() && (read->number < minimumOf(f) || read->number > maximumOf(f))) {
        read = failure("\"" + std::string(trimEntry(typed)) + "\" is too large for this entry.");
    }
    if (!read) {
        refused_ = true;
        app_.ui.messages.show({"Please correct...", read.error(), MessageIcon::Exclamation});
        // The stored value is shown again, which also ends the entry's pending state.
        showValue(b);
        // The focus comes back to the entry once the focus change under way has ended.
        QTimer::singleShot(0, this, [this, entry = QPointer<QLineEdit>(e)] {
            refused_ = false;
            if (!entry || finished_) return;
            moveFocusTo(entry);
            entry->selectAll();
        });
        return false;
    }
    if (f.isText()) {
        buffer.setText(b.field, read->text);
    } else {
        buffer.setNumber(b.field, read->number);
    }
    showValue(b);
    fieldAccepted(b.field);
    return true;
}

void UpdateForm::bringBack(const Binding& b) {
    const auto it = thread_.fieldHistory.find(&record().def());
    // Nothing is brought back in a view, or before a record of this definition has been saved.
    if (it == thread_.fieldHistory.end() || request_ == ViewRecord) return;
    const RecordValues& last = it->second;
    RecordBuffer& buffer = record();
    // The memo, text and number fields each take the matching part of the last saved values.
    if (b.field == kMemoField) {
        buffer.setMemo(last.memo);
    } else if (buffer.def().fields[b.field].isText()) {
        buffer.setText(b.field, last.fields[static_cast<std::size_t>(b.field)].text);
    } else {
        buffer.setNumber(b.field, last.fields[static_cast<std::size_t>(b.field)].number);
    }
    showValue(b);
    fieldAccepted(b.field);
}

// ---- Events ----

bool UpdateForm::eventFilter(QObject* watched, QEvent* event) {
    // Once finished, the window does no field handling while it waits for deletion.
    if (finished_) return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (watched == ok_) {
        if (type == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A click runs the checks when it lands; the window coming back to the front
            // runs none. The focus only passes through OK when a tab page is changed (the
            // focused entry is hidden first), so the checks wait to see whether it stays.
            if (reason != Qt::MouseFocusReason && movedByUser(reason) && request_ != ViewRecord) {
                QTimer::singleShot(0, this, [this] {
                    // The conditions are checked again when the timer fires, because focus may
                    // have moved on or the window may have closed.
                    if (!finished_ && !refused_ && ok_->hasFocus() && updateRecordFromWindow()) {
                        checkEntries();
                    }
                });
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    const Binding* b = bindingOf(watched);
    // Displays and unbound widgets get no field handling.
    if (b == nullptr || b->kind == Kind::Display) return QDialog::eventFilter(watched, event);
    switch (type) {
        case QEvent::FocusIn:
            if (movedByUser(static_cast<QFocusEvent*>(event)->reason())) entryFocused(b->field);
            break;
        case QEvent::FocusOut:
            // Only a user move takes the entry, so typing survives a popup or a window switch.
            if (movedByUser(static_cast<QFocusEvent*>(event)->reason()) && isPending(*b)) take(*b);
            break;
        case QEvent::ShortcutOverride:
            // The history key belongs to the entry, whatever else may use it.
            if (isHistoryKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::Shortcut:
            // A check box's key ticks it at once, not after the usual pressed-button
            // flash: an Enter that follows quickly must save the tick, not the box as it was.
            if (b->kind == Kind::Check) {
                auto* box = static_cast<QCheckBox*>(b->widget);
                box->setFocus(Qt::ShortcutFocusReason);
                // An ambiguous shortcut only focuses the box, and a disabled box (a view) is never
                // clicked.
                if (!static_cast<QShortcutEvent*>(event)->isAmbiguous() && box->isEnabled())
                    box->click();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (isHistoryKey(static_cast<QKeyEvent*>(event))) {
                bringBack(*b);
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

FormControls UpdateForm::buildPage(QWidget* page, std::span<const FormRow> rows) {
    return buildFormTable(page, rows, [this](const FormRow& row, QWidget* control) {
        // Rows of any other kind get their control built but stay unbound.
        switch (row.kind) {
            case FormControl::Entry:
                bindEntry(static_cast<QLineEdit*>(control), row.field, row.picture);
                break;
            case FormControl::Display:
                bindDisplay(static_cast<QLineEdit*>(control), row.field, row.picture);
                break;
            case FormControl::Check:
                bindCheck(static_cast<QCheckBox*>(control), row.field);
                break;
            case FormControl::Memo:
                bindMemo(static_cast<QPlainTextEdit*>(control));
                break;
            default:
                break;
        }
    });
}

void UpdateForm::layOut(QWidget* body) {
    help_->setIcon(namedIcon(QStringLiteral("HELP.ICO")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    // Giving the layout `this` makes it the dialog's layout, so layOut is meant to be called once.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body);
    layout->addLayout(buttons);
}

}  // namespace ntx
