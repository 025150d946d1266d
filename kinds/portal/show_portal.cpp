// The portal kind's handler: the frame and title, the portal database read, the rows and the
// bottom area drawn, the summary spoken.

#include "kinds/portal/portal_kind.h"

#include <QImage>
#include <QPainter>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/drawing.h"
#include "common/servers.h"
#include "common/svg_drawing.h"
#include "db/mysql_binding.h"
#include "db/sql.h"
#include "kinds/portal/portal_drawing.h"
#include "kinds/portal/portal_reader.h"
#include "kinds/portal/portal_speech.h"

namespace {

constexpr TColor kTitle = 0xAA0000; // (0, 0, 170)
constexpr char kDatabase[] = "marela_cz";

// The portal's emblem at the top right of the window.
const QImage& MarelaPicture() {
    static const QImage picture = [] {
        const QString file = QStringLiteral(":/obr/marela.svg");
        const QSize size = SvgDefaultSize(file);
        if (size.isEmpty()) return QImage();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RenderSvg(file, painter, QRectF(QPointF(0, 0), size));
        return image;
    }();
    return picture;
}

// Closes the database on every way out of the handler.
class CloseOnExit {
public:
    explicit CloseOnExit(TSQL& sql) : sql_(sql) {}
    ~CloseOnExit() { SqlClose(sql_); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    TSQL& sql_;
};

void DrawFrameAndTitle(Canvas& c) {
    const int w = c.Width();
    c.font.size = 24;
    c.font.style = fsBold;
    c.font.color = kTitle;
    DrawText(c, 30, 25, 0, "Marela", haLeft, vaTop);
    c.pen = {kTitle, 1, true};
    c.MoveTo(30, 65);
    c.LineTo(w - 30, 65);
    const QImage& picture = MarelaPicture();
    c.Draw(w - picture.width() - 30, 20, picture);
}

} // namespace

void PortalKind::ShowPortal() {
    if (MySqlClient().Status() != TMySqlBinding::Ready) {
        AnnounceError(kMySqlClientMissing, 0);
        return;
    }

    FitWindow(1000, CompactScreen ? 500 : 650);
    Canvas& c = canvas();
    const int w = c.Width();
    const int h = c.Height();
    FillCanvas(c, kKindBackground);
    DrawPanel(w / 2, h / 2, w - 40, h - 40);
    DrawFrameAndTitle(c);
    // The frame shows while the database answers.
    Present();

    const TServeryMarela& server = Servers().Marela;
    const TServeryMarela builtIn = DefaultServers().Marela;
    // Where to look when the database or the user's own login was never set.
    const bool serverNotSet = SourceNotSet(server, builtIn);
    const bool loginNotSet = SourceNotSet(server.Login, builtIn.Login);
    TPortalData& data = Data;
    data = TPortalData{};
    {
        CloseOnExit close(Databaze);
        std::string error;
        if (SqlOpen(Databaze, server.Server, server.Uzivatel, error, server.Port, kDatabase,
                    server.Heslo) != 0) {
            AnnounceError("Marela: chyba v připojení k databázi..."_cz, 1,
                          serverNotSet ? kServersPageTitle : "");
            return;
        }
        switch (ReadPortal(Databaze, server.Login, Now(), data)) {
        case 0:
            break;
        case kPortalLoginsFailed:
            AnnounceError("Marela: chyba v dotazu na přístupy..."_cz, 4);
            return;
        default:
            AnnounceError("Marela: nenalezen žádný přístup..."_cz, 5,
                          loginNotSet ? kServersPageTitle : "");
            return;
        }
    }

    DrawPortalPersons(c, data.Persons, Today());
    DrawPortalBottom(c, data, CompactScreen);
    SayPortal(Speech(), data);
}
