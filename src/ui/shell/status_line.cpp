/*
 * Keeps the frame's status bar in step with the session and the work canvas. The constructor
 * builds one stretching tool label and four permanent labels, connects the session's signals to
 * the show functions and fills every label once; followCanvas then adds the zoom and pointer feeds
 * from a canvas. Each show function reads its value afresh from the session or from the signal's
 * argument. Save and export confirmations use the status bar's temporary message, which covers the
 * tool label for confirmationMs while the permanent labels stay in view.
 */
#include "ui/shell/status_line.h"

#include "core/model/page_position.h"
#include "core/regions/tool_hint.h"
#include "core/session/session.h"
#include "ui/canvas/work_canvas.h"

#include <QDir>
#include <QLabel>

#include <cmath>

StatusLine::StatusLine(Session& session, QWidget* parent)
    : QStatusBar(parent),
      session_(session),
      tool_(new QLabel(this)),
      pointer_(permanentLabel("statusPointer")),
      zoom_(permanentLabel("statusZoom")),
      page_(permanentLabel("statusPage")),
      changes_(permanentLabel("statusChanges")) {
    setObjectName(QStringLiteral("statusLine"));
    tool_->setObjectName(QStringLiteral("statusTool"));
    addWidget(tool_, 1);
    for (QLabel* label : {pointer_, zoom_, page_, changes_}) addPermanentWidget(label);

    // A tool or selection change alters only the hint, while a working-page or page-list change
    // can also move the page position and the marks, so those signals refresh all three labels.
    connect(&session_, &Session::toolChanged, this, &StatusLine::showTool);
    connect(&session_, &Session::selectionChanged, this, &StatusLine::showTool);
    for (auto signal : {&Session::workingPageChanged, &Session::pagesChanged})
        connect(&session_, signal, this, [this] {
            showTool();
            showPage();
            showChanges();
        });
    // Going to another page refreshes the position and the marks but leaves the tool hint as it
    // is.
    connect(&session_, &Session::currentPageChanged, this, [this] {
        showPage();
        showChanges();
    });
    connect(&session_, &Session::modifiedChanged, this, &StatusLine::showChanges);
    // The signals only fire on later changes, so without these calls the labels would stay empty
    // until the first change.
    showTool();
    showPage();
    showChanges();
}

QLabel* StatusLine::permanentLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void StatusLine::followCanvas(const WorkCanvas& canvas) {
    connect(&canvas, &WorkCanvas::zoomChanged, this, &StatusLine::showZoom);
    connect(&canvas, &WorkCanvas::pointerMoved, this, &StatusLine::showPointer);
    connect(&canvas, &WorkCanvas::pointerLeft, pointer_, &QLabel::clear);
    // The canvas tells of the pointer before the tools have seen the event;
    // a vertex placed or a shape begun shows once they have.
    connect(&canvas, &WorkCanvas::pointerMoved, this, &StatusLine::showTool, Qt::QueuedConnection);
    // zoomChanged only fires on the next change, so the canvas's present value is shown at once.
    showZoom(canvas.ZHi);
}

void StatusLine::confirmSaved(const QString& fileName) {
    showMessage(QStringLiteral("保存しました: ") + fileName, confirmationMs);
}

void StatusLine::confirmExported(const QString& folder) {
    showMessage(QStringLiteral("変換しました: ") + QDir::toNativeSeparators(folder), confirmationMs);
}

void StatusLine::showTool() {
    // The hint depends on the active tools, on whether the edited outline is half drawn, and on
    // whether selectedEntry is non-negative.
    const bool halfDrawn = regionHalfDrawn(session_.regionInput().editRegion());
    tool_->setText(toolHint(session_.tools(), halfDrawn, session_.selectedEntry() >= 0));
}

void StatusLine::showPage() {
    page_->setText(pagePositionText(session_.work().currentPage, session_.work().pageCount));
}

void StatusLine::showChanges() {
    // Both marks can show together, joined by the middle dot; with neither the label is emptied.
    QStringList marks;
    if (session_.isModified()) marks << QStringLiteral("未保存の変更あり");
    if (session_.workingPageUnstored()) marks << QStringLiteral("作業ページ未更新");
    changes_->setText(marks.join(QStringLiteral("・")));
}

// Rounds to a whole percent: a zoom of 0.666 gives 66.6, shown as 67%.
void StatusLine::showZoom(float zoom) { zoom_->setText(QStringLiteral("%1%").arg(std::lround(zoom * 100.0f))); }

void StatusLine::showPointer(QPoint imagePoint) {
    pointer_->setText(QStringLiteral("%1, %2 px").arg(imagePoint.x()).arg(imagePoint.y()));
}
