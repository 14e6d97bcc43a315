#pragma once

#include "core/detect/pages_to_fill.h"
#include "core/model/work.h"
#include "core/phases/phase_writer.h"
#include "core/project/project_files.h"
#include "core/prompter.h"
#include "core/regions/region_editor.h"
#include "core/regions/region_input.h"
#include "core/regions/tool_state.h"
#include "core/session/work_change.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

class DrawingSurface;

// The one owner of the editing state: the work with its working page and
// current page number, the tool state and the region being drawn, the
// package path, the preview state, the stage size and whether there are
// changes to lose. Every page command is a method; every change of the work
// is an undoable step on `undoStack()`; windows call the methods and repaint
// on the signals, and never change the work themselves.
class Session : public QObject {
    Q_OBJECT
public:
    Session(Prompter& prompter, ProjectPlaces places, QObject* parent = nullptr);
    ~Session() override;

    [[nodiscard]] const Work& work() const { return work_; }
    [[nodiscard]] const ToolState& tools() const { return tools_; }
    [[nodiscard]] RegionInput& regionInput() { return input_; }
    [[nodiscard]] QUndoStack& undoStack() { return undo_; }
    [[nodiscard]] ProjectPlaces& places() { return places_; }

    // The page commands. Each is one undo step when it changes the work.
    void selectPage(int index);  // a page guide line (0-based) was chosen
    StoreResult storePage();     // "更新"
    // Why "更新" stored nothing when storePage answers NoTarget.
    static inline const QString kNoTargetMessage =
        QStringLiteral("作業ページの番号が正しくありません。1 以上の番号を入れてください。");
    void newPage();              // "新規"
    void deletePage(int index);  // "削除"
    void clearPage();            // "クリア"
    // A page image, already read and found good: a new working page, or the
    // working page's picture replaced (its regions and times stay).
    void loadPageImage(const QString& path, bool asNewPage);
    void encloseWholeImage(DrawingSurface& surface);  // "全て囲む"
    // A mouse event on the canvas, in image coordinates, for the region tools.
    void canvasMouse(MouseAction action, int button, int shift, DrawingSurface& surface, float x, float y);
    void setTool(int mode, int subCode = 0);

    // The region of the working page chosen for editing: an index into its
    // entries, -1 when none is. Canvas and direction list show the same one.
    [[nodiscard]] int selectedEntry() const { return selected_; }
    // Selects entry `index` when it is a region with points; anything else clears.
    void selectEntry(int index);
    void clearSelection() { selectEntry(-1); }
    // The selected region's outline; empty when none is selected.
    [[nodiscard]] std::span<const Point> selectedOutline() const;
    // The grip of the selected region under an image point, for the pointer's
    // shape; `reach` is the grip size in image pixels.
    [[nodiscard]] OutlineGrip selectedGripAt(Point p, double reach) const;
    // The outline being dragged on the canvas, if a drag runs.
    [[nodiscard]] const std::optional<OutlineDrag>& regionDrag() const { return drag_; }

    // Keys on the canvas: each answers whether it did something.
    bool cancelDrawing(DrawingSurface& surface);     // Escape: the shape being drawn goes
    bool removeLastVertex(DrawingSurface& surface);  // Backspace
    bool closePolygon(DrawingSurface& surface);      // double click
    // Edits of the selected region, each one undo step; the region keeps its
    // place in the list, its times and effects.
    bool deleteSelected();
    bool duplicateSelected();  // the copy goes right after it and is selected
    bool nudgeSelected(int dx, int dy);
    // Stores `outline` as the points of region `index`, in place.
    bool replaceRegion(int index, std::vector<Point> outline, const QString& name);
    void startBannerCapture();
    // The page number box: the number the next "更新" stores under.
    void setCurrentPage(int number);

    // Panels found by the detector, added as regions at the end of the
    // working page: one undo step "コマの追加". False when there are none.
    bool addPanels(const PanelOutlines& outlines);
    // The pages "すべてのページで検出" gives regions to.
    [[nodiscard]] std::vector<PageToFill> pagesToFill() const;
    // The panels found on those pages, as one undo step: a page that shows
    // another picture or has regions by now is left alone. The number of
    // pages given regions.
    int addPanelsToPages(const std::vector<PageToFill>& found);

    // An edit of the working page's entries made by `edit` (the direction
    // list's drops, trash and time changes): one undo step named after what
    // changed. `edit` answers whether anything may have changed.
    bool editEntries(const std::function<bool()>& edit);
    // The working page for the entry editors that run inside editEntries.
    [[nodiscard]] WorkingPage& editableWorkingPage() { return work_.workingPage; }

    // Opening replaces the work; undo brings the previous one back. False
    // when nothing was opened (the reason was shown).
    bool open(const QString& path);
    // "保存" (overwrite false) and "上書き保存". A working page not stored yet
    // is offered to be stored first. True when the package was written.
    bool save(bool overwrite);
    // A recovered work becomes the session's, with its changes to lose.
    void restore(Work recovered);

    // The preview: while it runs, the stage is the work area's size.
    void setPreviewRunning(bool running, StageSize stage = {});
    [[nodiscard]] bool previewRunning() const { return previewRunning_; }
    [[nodiscard]] StageSize stageSize() const;

    // The stored pages or the posting information differ from the package
    // last saved or opened (or from the empty start).
    [[nodiscard]] bool isModified() const { return modified_; }
    // The working page holds edits that "更新" has not stored.
    [[nodiscard]] bool workingPageUnstored() const;
    // The package's file name, or "無題".
    [[nodiscard]] QString documentName() const;
    // The posting settings of the work, as one undo step.
    void setPostingInfo(const PostingInfo& info);
    // The work itself, outside the undo history: for fixtures and benchmarks
    // that lay out a work directly.
    [[nodiscard]] Work& workInPlace() { return work_; }

signals:
    void pagesChanged();
    void workingPageChanged();
    void pageImageChanged();
    void currentPageChanged(int number);
    void toolChanged();
    void selectionChanged(int index);
    void previewRunningChanged(bool running);
    void modifiedChanged(bool modified);
    // Anything of the work changed (for the crash-recovery writer).
    void workChanged();

private:
    friend class WorkEditCommand;
    friend class ReplaceWorkCommand;
    friend class PostingInfoCommand;

    struct Document {
        Work work;
        std::vector<Page> savedPages;
        PostingInfo savedPosting;
    };

    // Records what `change` did to the work as one undo step named `name`.
    void record(const QString& name, bool withPages, const std::function<void()>& change);
    void push(const QString& name, const WorkCapture& before);
    void applyChange(const WorkChange& change, bool forward);
    void announce(const WorkChange& change);
    // After a change of the working page: the selection stays on its region,
    // wherever that went, or is cleared when the region is gone.
    void followSelection(const WorkChange& change);
    void setSelection(int index);
    // Canvas events that edit the selection instead of reaching the tools;
    // false when the tools should have the event.
    bool editSelection(MouseAction action, int button, DrawingSurface& surface, Point p);
    void endDrag(DrawingSurface& surface, int button, Point p);
    void showDrag(DrawingSurface& surface);
    [[nodiscard]] bool editingTool() const;
    void replaceDocument(const Document& document);
    [[nodiscard]] Document document() const;
    void markSaved();
    void updateModified();
    [[nodiscard]] bool askStoreBeforeSaving();

    Prompter& prompter_;
    ProjectPlaces places_;
    Work work_;
    ToolState tools_;
    RegionInput input_;
    QUndoStack undo_;
    std::vector<Page> savedPages_;
    PostingInfo savedPosting_;
    bool modified_ = false;
    bool previewRunning_ = false;
    StageSize previewStage_;
    std::optional<WorkCapture> mouseEdit_;
    int selected_ = -1;
    Direction selectedRegion_;  // what the selection holds, to find it again after a change
    std::optional<OutlineDrag> drag_;
    int dragIndex_ = -1;
    bool dragCycles_ = false;  // a press on the selected region's inside: a click selects the next below
};
