// The memory benchmark's baseline for the signed-in devices page, as an
// engineer would write it with stock Qt: a Qt Quick Controls (Basic) window
// with a sidebar of buttons with tool tips, a search field, a painted map of
// one labelled dot per device, and the devices as a list of rows with a
// scroll bar; the app's own font files; the rows fetched from the control
// server with Qt Network every 30 s and read with Qt's JSON.
//
//   mw_stock_devices_page URL TOKEN_FILE
//
// The list's object name is "rows" (for the frame probe's MW_PROBE_ROWS).

#include <QAbstractListModel>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtMath>

#include <vector>

namespace {

// One device as the page shows it. A field missing from the server's JSON leaves an empty string
// or `online` false, and `lastSeen` is the server's text, unparsed.
struct Row {
  QString name;
  QString meshIp;
  QString os;
  QString lastSeen;
  bool online = false;
};

// Keeps every device in `all_` in the server's order and the rows that match the search as indexes
// in `shown_`. The list sees only the matches, through rowCount() and data(); the map reads all(),
// so a search never removes dots.
class Rows : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { Name = Qt::UserRole, MeshIp, Os, LastSeen, Online };

  // Replaces the whole set. filter() has to run before the reset ends, because the old indexes may
  // lie past the end of a shorter `all_`. `changed` comes last, so a listener finds the new rows
  // in place.
  void setRows(std::vector<Row> rows) {
    beginResetModel();
    all_ = std::move(rows);
    filter();
    endResetModel();
    Q_EMIT changed();
  }
  // Called from the search field on each edit. It does not emit `changed`: the devices are the
  // same, and the map ignores the query.
  Q_INVOKABLE void setQuery(const QString& query) {
    beginResetModel();
    // Lower-cased once here to compare with the lower-cased names in filter(). A query of spaces
    // alone becomes empty and shows every device.
    query_ = query.trimmed().toLower();
    filter();
    endResetModel();
  }
  const std::vector<Row>& all() const { return all_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The view's row counts matches, not devices: with `shown_` = {0, 3}, row 1 reads all_[3]. The
    // index must be valid and within rowCount(), as nothing here checks it.
    const Row& r = all_[shown_[static_cast<std::size_t>(index.row())]];
    switch (role) {
      case Name:
        return r.name;
      case MeshIp:
        return r.meshIp;
      case Os:
        return r.os;
      case LastSeen:
        return r.lastSeen;
      case Online:
        return r.online;
      default:
        return {};
    }
  }
  // The delegate's required properties are filled by these names, so a name changed here must
  // change in `kPage` too.
  QHash<int, QByteArray> roleNames() const override {
    return {
        {Name, "name"}, {MeshIp, "meshIp"}, {Os, "os"}, {LastSeen, "lastSeen"}, {Online, "online"}};
  }

 Q_SIGNALS:
  void changed();

 private:
  // Call it only between beginResetModel() and endResetModel(), since it changes the row count
  // without telling the view.
  void filter() {
    shown_.clear();
    for (std::size_t i = 0; i < all_.size(); ++i)
      if (query_.isEmpty() || all_[i].name.toLower().contains(query_) ||
          all_[i].meshIp.contains(query_))
        shown_.push_back(i);
  }

  std::vector<Row> all_;
  // Ascending positions in `all_`, good only until `all_` is replaced.
  std::vector<std::size_t> shown_;
  QString query_;
};

// One labelled dot per device on an ellipse, painted again when the rows change.
class DotMap : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(QObject* rows READ rows WRITE setRows)

 public:
  QObject* rows() const { return rows_; }
  void setRows(QObject* rows) {
    // An object of another type becomes null here, and paint() then draws nothing.
    rows_ = qobject_cast<Rows*>(rows);
    if (rows_) connect(rows_, &Rows::changed, this, [this] { update(); });
    update();
  }
  void paint(QPainter* p) override {
    if (!rows_) return;
    p->setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("IBM Plex Sans Arabic"));
    font.setPixelSize(12);
    p->setFont(font);
    const auto& all = rows_->all();
    const double cx = width() / 2, cy = height() / 2;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Equal steps round the circle: four devices stand at 0, 90, 180 and 270 degrees, clockwise
      // from the right because y grows downwards. With no devices the loop body, and so the
      // division, never runs.
      const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(all.size());
      // In a 640x300 item the first dot lies at x = 320 + 256 = 576, y = 150, which leaves 64 px
      // to its right for the label.
      const QPointF c(cx + cx * 0.8 * std::cos(a), cy + cy * 0.75 * std::sin(a));
      p->setPen(Qt::NoPen);
      p->setBrush(all[i].online ? QColor(0x22c55e) : QColor(0x64748b));
      p->drawEllipse(c, 6, 6);
      // Text is drawn with the pen, which was turned off for the dot's outline.
      p->setPen(QColor(0xe2e8f0));
      p->drawText(c + QPointF(10, 4), all[i].name);
    }
  }

 private:
  Rows* rows_ = nullptr;
};

// Needs the `Stock` type registered and `rowsModel` set before it is loaded. The sidebar's 232 px
// are the 208 px buttons plus 12 px of padding on each side.
const char kPage[] = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Stock
ApplicationWindow {
    width: 1280; height: 800; visible: true
    color: "#0b0f17"
    font.family: "IBM Plex Sans Arabic"
    RowLayout {
        anchors.fill: parent
        spacing: 0
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 232
            color: "#10151f"
            Column {
                padding: 12
                spacing: 4
                Repeater {
                    model: ["Devices", "Friends", "Shares", "Exit nodes", "Gaming", "DNS", "Settings"]
                    Button {
                        required property string modelData
                        width: 208
                        text: modelData
                        flat: true
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: modelData
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            spacing: 12
            TextField {
                Layout.preferredWidth: 320
                placeholderText: "Search devices"
                onTextChanged: rowsModel.setQuery(text)
            }
            DotMap {
                Layout.fillWidth: true
                Layout.preferredHeight: width * 300 / 640
                rows: rowsModel
            }
            ListView {
                objectName: "rows"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: rowsModel
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    required property string name
                    required property string meshIp
                    required property string os
                    required property string lastSeen
                    width: ListView.view.width
                    height: 44
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Label { width: 220; text: name; font.weight: Font.DemiBold; elide: Text.ElideRight; color: "white" }
                        Label { width: 140; text: meshIp; font.family: "JetBrains Mono"; color: "#9aa4b2" }
                        Label { width: 160; text: os; elide: Text.ElideRight; color: "#9aa4b2" }
                        Label { width: 200; text: lastSeen; color: "#9aa4b2" }
                    }
                }
            }
        }
    }
}
)";

// A body that is not JSON, or has no `devices` array, gives an empty vector rather than an error.
std::vector<Row> rowsOf(const QByteArray& body) {
  std::vector<Row> rows;
  const QJsonArray devices = QJsonDocument::fromJson(body).object().value(u"devices").toArray();
  rows.reserve(static_cast<std::size_t>(devices.size()));
  for (const QJsonValue& v : devices) {
    const QJsonObject d = v.toObject();
    rows.push_back({d.value(u"name").toString(), d.value(u"mesh_ip").toString(),
                    d.value(u"os_version").toString(), d.value(u"last_seen_at").toString(),
                    d.value(u"online").toBool()});
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  QFile tokenFile(args[2]);
  if (!tokenFile.open(QIODevice::ReadOnly)) return 2;
  // A newline at the end of the file must not reach the Authorization header.
  const QByteArray token = tokenFile.readAll().trimmed();
  for (const char* file : {MW_FONT_FILES})
    QFontDatabase::addApplicationFont(QString::fromUtf8(file));

  // Declared before the engine and so destroyed after it, as the page holds a plain pointer to it.
  Rows rows;
  qmlRegisterType<DotMap>("Stock", 1, 0, "DotMap");
  QQmlApplicationEngine engine;
  engine.rootContext()->setContextProperty(QStringLiteral("rowsModel"), &rows);
  engine.loadData(kPage);
  if (engine.rootObjects().isEmpty()) return 1;

  QNetworkAccessManager network;
  const QUrl url = QUrl(args[1]).resolved(QUrl(QStringLiteral("/api/v1/devices")));
  const auto fetch = [&] {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token);
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, &rows, [reply, &rows] {
      // A failed request leaves the last rows on show until a later one succeeds.
      if (reply->error() == QNetworkReply::NoError) rows.setRows(rowsOf(reply->readAll()));
      // The reply is still emitting `finished`, so its deletion waits for the event loop.
      reply->deleteLater();
    });
  };
  QTimer refresh;
  QObject::connect(&refresh, &QTimer::timeout, fetch);
  refresh.start(30000);
  // The timer first fires after 30 s, so the first rows are asked for here.
  fetch();
  return app.exec();
}

#include "stock_devices_page.moc"
