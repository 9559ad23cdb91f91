#pragma once

#include <QObject>

#include <memory>

#include "core/state/pruvel_store.h"

// What the screens' gallery pages show: a store over canned answers (the
// tests' fake repository), started before the first page is shot. Pages
// read it as `GalleryFixture.store`.
class GalleryFixture : public QObject {
  Q_OBJECT
  Q_PROPERTY(PruvelStore* store READ store CONSTANT)

 public:
  explicit GalleryFixture(QObject* parent = nullptr);
  ~GalleryFixture() override;

  PruvelStore* store() const { return store_.get(); }

 private:
  std::unique_ptr<PruvelStore> store_;
};
