/*
 * Ties a document part to the graphics viewer the main window has for it, and loads pictures for
 * links. Showing and assigning end in the same helper; showing asks the form for a viewer and
 * brings it forward, while assigning updates one only if the form reports it. The maker and the
 * opener are installed on the form as callbacks, and the opener calls the maker through the form.
 */
#include "app/windowed/TWindowedFacsimileServices.h"

#include "app/mainwindow/TMainForm.h"
#include "editor/facsimile/LoadPicture.h"
#include "editor/facsimile/TFrmGraphics.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace {

void FacsimileShowLinkedArea(TFrmGraphics& viewer, TDCFile* Part, const QString& FileName, const TPolygonArray& Area)
{
    // The file is set before the area that lies on it, and scrolling comes last because it needs
    // the new selection.
    viewer.SetFileName(FileName, TAddressOrigin::Document);
    viewer.SetSelection(Area);
    viewer.SetLastTargetFile(Part);
    viewer.ScrollSelectionIntoView();
}

}  // namespace

QString TWindowedFacsimileServices::LoadPicture(const QString& FN, QImage& Image)
{
    // Without the leading :: the lookup would stop at this method, which has the same name. Image
    // is overwritten even when loading fails.
    TLoadedPicture picture = ::LoadPicture(QApplication::activeWindow(), FN, TAddressOrigin::Document);
    Image = picture.Image;
    return picture.Loaded;
}

bool TWindowedFacsimileServices::ShowInViewer(TDCFile* Part, const QString& FileName, const TPolygonArray& Area)
{
    TMainForm* form = MainForm();
    auto* viewer = form != nullptr ? qobject_cast<TFrmGraphics*>(form->GetGraphicsViewer(Part)) : nullptr;
    if (viewer == nullptr)
        return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget()))
        sub->showNormal();
    viewer->show();
    viewer->activateWindow();
    FacsimileShowLinkedArea(*viewer, Part, FileName, Area);
    return true;
}

bool TWindowedFacsimileServices::HasViewer(TDCFile* Part)
{
    TMainForm* form = MainForm();
    return form != nullptr && form->HasGraphicsViewer(Part) != nullptr;
}

void TWindowedFacsimileServices::AssignGraphics(TDCFile* Part, const QString& FileName, const TPolygonArray& Area)
{
    TMainForm* form = MainForm();
    if (auto* viewer = form != nullptr ? qobject_cast<TFrmGraphics*>(form->HasGraphicsViewer(Part)) : nullptr)
        FacsimileShowLinkedArea(*viewer, Part, FileName, Area);
}

void InstallGraphicsViewers(TMainForm& form)
{
    TMainForm* owner = &form;
    form.MakeGraphicsViewer = [owner](TDCFile* fl) -> QWidget* {
        auto* viewer = new TFrmGraphics;
        viewer->SetLastTargetFile(fl);
        viewer->OpenOtherFile = [owner](const QString& file) { owner->OpenFile(file); };
        return viewer;
    };
    form.OpenGraphicsFile = [owner](const QString& file) {
        // The cast relies on the maker installed above, which returns a TFrmGraphics; nullptr
        // means no target part.
        auto* viewer = static_cast<TFrmGraphics*>(owner->MakeGraphicsViewer(nullptr));
        owner->AddMDIChild(viewer)->show();
        viewer->SetFileName(file);
        return true;
    };
}
