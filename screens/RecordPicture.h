#pragma once

#include <memory>

#include "model/PictureField.h"
#include "platform/runtime/runInBackground.h"
#include "platform/views/ImageView.h"

// Shows a record's picture in `view`: at once when it is loaded, otherwise
// once `load` has read it on the worker, the view empty meanwhile (a reused
// row must not show the picture of the record it showed before). The
// completion sets the view it was given, whatever that view shows by then; a
// load that yields no picture leaves the view empty, and the next call tries
// again.
template <class Record>
void showRecordPicture(const std::shared_ptr<Record>& record, PictureField Record::*picture, void (Record::*load)(),
                       const std::shared_ptr<ui::ImageView>& view) {
    if (auto loaded = ((*record).*picture).get()) {
        view->setImage(std::move(loaded));
        return;
    }
    view->setImage(nullptr);
    // The work holds only the record: the worker releases what its closure
    // captured on its own thread, and views belong to the interface thread.
    ui::runInBackground([record, load] { ((*record).*load)(); },
                    [record, picture, view] { view->setImage(((*record).*picture).get()); });
}
