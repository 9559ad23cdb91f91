#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/shown_rows.h"
#include "features/common/store_page_model.h"
#include "features/devices/cell_widths.h"
#include "features/devices/devices_table.h"
#include "ui/mw_tone.h"
#include "ui/widgets/mesh_nodes.h"

// The view-model of the desktop devices page: the header line, the banner,
// which content shows, the mesh drawing's nodes and the table's rows. The
// shell owns the selection (`selectedId` in, `select(id)` out); the page's
// own state is the search text (`query`).
class AppLocalizations;

class DesktopDevicesScreenModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY changed FINAL)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed FINAL)

  Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
  Q_PROPERTY(QString connectionText READ connectionText NOTIFY changed FINAL)
  Q_PROPERTY(QString countText READ countText NOTIFY changed FINAL)
  Q_PROPERTY(QString exitStatusText READ exitStatusText NOTIFY changed FINAL)
  Q_PROPERTY(bool showBanner READ showBanner NOTIFY changed FINAL)
  // The banner's sentence: the last data kept, or, before any device list
  // came, what failed.
  Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed FINAL)
  // "<online> of <total> online" only once a device list has come.
  Q_PROPERTY(bool countShown READ countShown NOTIFY changed FINAL)
  Q_PROPERTY(Content content READ content NOTIFY changed FINAL)
  // The device the mesh card, the panel and the table mark; empty for none.
  Q_PROPERTY(QString currentId READ currentId NOTIFY changed FINAL)
  // The mesh drawing has a signal of its own: the search, which changes
  // the page on every keystroke, never changes the mesh, and re-reading a
  // thousand nodes per keystroke would cost the map more than the table.
  // {id, name, subLabel, status} or null.
  Q_PROPERTY(QVariant meshSelf READ meshSelf NOTIFY meshChanged FINAL)
  // A MeshNodeList, which QML hands to the map as it is.
  Q_PROPERTY(QVariant meshPeers READ meshPeersValue NOTIFY meshChanged FINAL)
  Q_PROPERTY(QString meshLabel READ meshLabel NOTIFY meshChanged FINAL)
  Q_PROPERTY(KeyedListModel* rows READ rows CONSTANT FINAL)
  // Each table column's widest cell over every device and its title, for
  // DevicesTable.columnWidths.
  Q_PROPERTY(QList<qreal> columnNeeds READ columnNeeds NOTIFY changed FINAL)
  // Empty unless the search leaves no device.
  Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed FINAL)

 public:
  // From this many devices on, a change of the list is formatted on a
  // worker rather than while the UI thread waits.
  static constexpr qsizetype kFormatAsideFrom = 500;

  // None: no device list has come and the refresh failed, which the
  // banner says.
  enum class Content { Loading, Empty, Devices, None };
  Q_ENUM(Content)

  explicit DesktopDevicesScreenModel(QObject* parent = nullptr);

  const QString& selectedId() const { return selectedId_; }
  void setSelectedId(const QString& id);
  const QString& query() const { return query_; }
  void setQuery(const QString& query);

  bool connected() const;
  QString connectionText() const;
  QString countText() const;
  QString exitStatusText() const;
  bool showBanner() const;
  QString bannerText() const;
  bool countShown() const;
  Content content() const;
  const QString& currentId() const { return currentId_; }
  const QVariant& meshSelf() const { return meshSelf_; }
  const MeshNodeList& meshPeers() const { return meshPeers_; }
  QVariant meshPeersValue() const { return QVariant::fromValue(meshPeers_); }
  const QString& meshLabel() const { return meshLabel_; }
  KeyedListModel* rows() const { return rows_; }
  // The store's devices in the order the page shows them, the records the
  // rows were made from.
  const QList<Device>& shownDevices() const { return sorted_; }
  QString noMatchText() const;
  QList<qreal> columnNeeds() const { return columnNeeds_; }

  // A row or a mesh node was clicked.
  Q_INVOKABLE void choose(const QString& deviceId);
  // The banner's Retry: one more refresh of the store.
  Q_INVOKABLE void refresh();
  // "Add device": the add-device dialog.
  Q_INVOKABLE void addDevice();

  // The search rule of the table, also used by its benchmark.
  static bool matches(const Device& device, const QString& trimmedLowerQuery);

 Q_SIGNALS:
  void meshChanged();
  void select(const QString& deviceId);

 private:
  // A device as the page shows it: its table row (text formatted once per
  // change of what it shows, not per keystroke), for a peer its mesh node,
  // the widths its cells need and what the search reads. Two are equal when
  // they show alike; shown_ keeps a device's former one while they are.
  struct Shown {
    KeyedListModel::Row row;
    std::optional<mw::ui::mesh::Node> node;
    DevicesTable::Needs needs{};
    // What the search reads, lowered once rather than on every keystroke.
    QString lowerName;
    QString lowerFqdn;
    QString meshIp;
    // Its texts read the clock, and so change as the minutes pass.
    bool timed = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Everything anew, then changed().
  void rebuild() override;
  // The cells are formatted in the language: all of them anew.
  void languageChanged() override;
  // A store change: redone only when the devices (or this device, or the
  // minute the relative times are read at) changed, told only when the
  // page shows something else.
  void followStore() override;
  // What formatting reads besides the devices, fixed when it starts.
  struct Context {
    const AppLocalizations* l10n = nullptr;
    std::optional<QString> thisId;
    QDateTime now;
  };
  // What the page takes from a formatting run on a worker, worked out
  // there too: the table's rows for the search the run started at and the
  // change that brings the list model to them, the mesh's nodes and which
  // devices read the clock. The UI thread then only hands them over.
  struct Prepared {
    QString query;
    std::vector<std::size_t> listed;
    KeyedListModel::Change rows;
    MeshNodeList peersBefore;
    MeshNodeList peers;
    bool peersDiffer = false;
    int direct = 0;
    int relay = 0;
    int offline = 0;
    std::vector<std::size_t> timed;
  };
  // One run of formatting the store's devices: the list, what it reads and
  // the rows it starts from, then what it made. Shares nothing with the
  // page while it runs, so it may run on a worker.
  struct Formatting {
    QList<Device> devices;
    Context context;
    qint64 minute = 0;
    ShownRows<Shown> shown;
    std::vector<CellWidths::Part> widths;
    // The devices in display order, sorted by run() unless given; made by
    // run(): what changed and, where the parts did not measure, the places
    // whose cells have a text they lacked.
    QList<Device> sorted;
    ShownRows<Shown>::Changes changes;
    std::vector<std::pair<std::size_t, DevicesTable::Cells>> unmeasured;
    // For a run on a worker: the search, the mesh's nodes and the list
    // model's rows as they stood at its start, and, after run(), what
    // prepare() made of them.
    QString query;
    MeshNodeList peersBefore;
    QList<KeyedListModel::Row> rowsBefore;
    bool rowsUnique = true;
    std::optional<Prepared> prepared;
    void run();
  };

  // Brings shown_, the selection and the mesh to the store; emits
  // meshChanged() when the mesh differs.
  void recompute();
  // A formatting of the store's devices as they stand, from shown_ when
  // `reuse`; its parts measure texts unless it runs beside this thread.
  Formatting startFormatting(bool reuse, const QDateTime& now, bool measure);
  // Formats a list of thousands on a worker, while the page goes on with
  // what it shows; lands the rows once done, unless the devices, this
  // device, the language or the store changed meanwhile.
  QCoro::Task<> formatAside(Formatting formatting);
  // Takes what a formatting made; true when a row, a node or their order
  // changed. `timed`, when given, are the places whose texts read the clock.
  bool land(Formatting&& done, std::vector<std::size_t>* timed = nullptr);
  // The minute turned and the devices stayed: formats again only those
  // whose texts read the clock; true when one of them reads otherwise.
  bool retime(const QDateTime& now);
  // Measures here the cells' texts a worker lacked, and the needs of their
  // rows.
  void measure(const std::vector<std::pair<std::size_t, DevicesTable::Cells>>& lacking);
  // Formats again, here, the devices at `places`; true when one of them
  // reads otherwise.
  bool remake(const std::vector<std::size_t>& places, const Context& context);
  // The mesh, the column widths and the rows from shown_, when `shownChanged`
  // or nothing was built yet; and the selection and the self node.
  void settle(bool shownChanged, std::optional<Prepared> prepared = std::nullopt);
  // The table: the shown devices the search keeps. A search that only
  // grew looks only at the rows it listed.
  void rebuildRows();
  // What the page shows of `device`: a pure function, safe on any thread.
  // `cells`, when given, gets the cells' texts.
  static Shown format(const Device& device, const Context& context, CellWidths::Part& widths,
                      DevicesTable::Cells* cells = nullptr);
  // What settle() hands over for `shown` (the devices `sorted`), the
  // search `query` (trimmed, lowered), the mesh's nodes and the list
  // model's rows as they stand: a pure function, safe on any thread.
  static Prepared prepare(const std::vector<Shown>& shown, const QList<Device>& sorted,
                          QString query, MeshNodeList peersBefore,
                          QList<KeyedListModel::Row> rowsBefore, bool rowsUnique);
  // Whether the search (trimmed and lowered) keeps the device.
  static bool keeps(const Shown& shown, const QString& q);
  qint64 minuteNow() const;
  // The page's lines that the store can change.
  QVariantList outputs() const;

  QString selectedId_;
  QString query_;
  QString currentId_;
  QVariant meshSelf_;
  MeshNodeList meshPeers_;
  QString meshLabel_;
  // The places in shown_ of the rows the table lists, and the search
  // (trimmed, lowered) they were chosen by.
  std::vector<std::size_t> listed_;
  std::optional<QString> listedQuery_;
  // Bumped by every formatting started and every change of shown_ that
  // makes one under way stale.
  quint64 generation_ = 0;
  // The places in shown_ of the devices whose texts read the clock.
  std::vector<std::size_t> timed_;
  QList<qreal> columnNeeds_;
  KeyedListModel* rows_;
  // What the mesh nodes and rows were last built from.
  QList<Device> seenDevices_;
  std::optional<QString> seenThisId_;
  qint64 seenMinute_ = 0;
  // The store's devices in display order (shared with the store's own
  // sorted list), and each one as shown, formatted at seenThisId_,
  // seenMinute_ and the current language (cleared when it changes).
  QList<Device> sorted_;
  ShownRows<Shown> shown_;
  CellWidths widths_;
};
