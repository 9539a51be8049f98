// Le client HTTP sur libcurl contre un vrai serveur de 127.0.0.1 : la requête envoyée octet pour
// octet, les réponses acceptées et refusées, les bornes, et la reprise après chaque échec.

#include "ServeurHTTPTest.h"

#include "commun/Erreurs.h"
#include "reading/ClientHTTPCurl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;
using D = ReponseHTTP::Deroulement;

Q_DECLARE_METATYPE(ReponseHTTP)

namespace {

QByteArray requeteAttendue(const QByteArray &cible, quint16 port)
{
    return "GET " + cible + " HTTP/1.1\r\n"
           "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"
           "Accept: text/html, */*\r\n"
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
           "\r\n";
}

// Vrai quand le téléchargement échoue par ErreurHTTP.
bool echoue(TClientHTTP &client, const QString &adresse, QString *message = nullptr)
{
    try {
        client.telecharger(adresse);
        return false;
    } catch (const ErreurHTTP &e) {
        if (message)
            *message = e.message();
        return true;
    }
}

// Un serveur qui répond « ok » sur /ok, et un client neuf aux bornes données.
struct Banc
{
    explicit Banc(const TClientHTTPCurl::Bornes &bornes = {})
    {
        serveur.definir("/ok", ReponseHTTP::ok("ok"));
        client.setBornes(bornes);
    }
    QString url(const QString &chemin) const { return serveur.url(chemin); }
    // Le message de l'échec attendu sur ce chemin (vide si le téléchargement réussit).
    QString messageEchec(const QString &chemin)
    {
        QString message;
        echoue(client, url(chemin), &message);
        return message;
    }
    // Vrai quand le client télécharge de nouveau normalement.
    bool reprend() { return client.telecharger(url(QStringLiteral("/ok"))) == "ok"; }

    ServeurHTTPTest serveur;
    TClientHTTPCurl client;
};

// Des variables de proxy qui, si le client les suivait, feraient échouer toute requête.
class ProxyHostile
{
public:
    ProxyHostile()
    {
        const QByteArray mort = "http://127.0.0.1:" + QByteArray::number(ServeurHTTPTest::portFerme());
        for (const char *nom : s_noms)
            qputenv(nom, mort);
    }
    ~ProxyHostile()
    {
        for (const char *nom : s_noms)
            qunsetenv(nom);
    }

private:
    static constexpr const char *s_noms[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
};

} // namespace

class TestClientHTTP : public QObject
{
    Q_OBJECT

private slots:
    void requeteOctetPourOctet();
    void corpsRecuTelQuel_data();
    void corpsRecuTelQuel();
    void echecsPuisReprise_data();
    void echecsPuisReprise();
    void serveurMuet_data();
    void serveurMuet();
    void silenceParOctetEtDureeTotale();
    void tailleMaximale_data();
    void tailleMaximale();
    void connexionQuiNAboutitPas();
    void httpsVerifieLeCertificat();
};

void TestClientHTTP::requeteOctetPourOctet()
{
    ProxyHostile proxy;
    ServeurHTTPTest serveur;
    serveur.definir("/rss/flux.xml", ReponseHTTP::ok("<rss/>"));
    serveur.definir("/prive", ReponseHTTP::ok("secret"));
    serveur.definir("/recherche?q=a+b&x=%c3%a9", ReponseHTTP::ok("trouvé"));
    serveur.definir("/un%20chemin/%c3%a9", ReponseHTTP::ok("chemin"));
    serveur.definir("/a%3cb%3e?q=%3cx%3e%22%7c%7b%7d%5e%60%5c+y&z=%41", ReponseHTTP::ok("interdits"));
    TClientHTTPCurl client;

    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/rss/flux.xml"))), QByteArray("<rss/>"));
    // Les identifiants d'une adresse ne sont jamais envoyés ; le fragment reste chez le client.
    QCOMPARE(client.telecharger(QStringLiteral("http://moi:motdepasse@127.0.0.1:%1/prive#haut").arg(serveur.port())),
             QByteArray("secret"));
    // Blancs et caractères non ASCII partent encodés, le reste tel quel.
    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/recherche?q=a b&x=é"))), QByteArray("trouvé"));
    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/un chemin/é"))), QByteArray("chemin"));
    // Ce que HTTP n'admet pas dans la cible part encodé, dans la requête aussi ; « % » reste tel quel.
    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/a<b>?q=<x>\"|{}^`\\ y&z=%41"))), QByteArray("interdits"));

    const QList<QByteArray> recues = serveur.requetes();
    QCOMPARE(recues.size(), 5);
    QCOMPARE(recues.at(0), requeteAttendue("/rss/flux.xml", serveur.port()));
    QCOMPARE(recues.at(1), requeteAttendue("/prive", serveur.port()));
    QCOMPARE(recues.at(2), requeteAttendue("/recherche?q=a+b&x=%c3%a9", serveur.port()));
    QCOMPARE(recues.at(3), requeteAttendue("/un%20chemin/%c3%a9", serveur.port()));
    QCOMPARE(recues.at(4), requeteAttendue("/a%3cb%3e?q=%3cx%3e%22%7c%7b%7d%5e%60%5c+y&z=%41", serveur.port()));
}

void TestClientHTTP::corpsRecuTelQuel_data()
{
    QTest::addColumn<ReponseHTTP>("reponse");
    QByteArray binaire;
    for (int i = 0; i < 256; ++i)
        binaire.append(static_cast<char>(i));
    binaire += "\r\n\n\r fin sans saut";

    QTest::newRow("octets quelconques") << ReponseHTTP::ok(binaire);
    QTest::newRow("corps vide") << ReponseHTTP::ok(QByteArray());
    ReponseHTTP sansLongueur = ReponseHTTP::ok(QByteArray(200'000, 'z'));
    sansLongueur.longueurAnnoncee = false;
    QTest::newRow("sans longueur, fini par la fermeture") << sansLongueur;
    ReponseHTTP nonTrouveMaisSucces = ReponseHTTP::ok("<rss/>");
    nonTrouveMaisSucces.statut = 203;
    nonTrouveMaisSucces.raison = "Non-Authoritative Information";
    QTest::newRow("autre statut 2xx") << nonTrouveMaisSucces;
}

void TestClientHTTP::corpsRecuTelQuel()
{
    QFETCH(ReponseHTTP, reponse);
    ServeurHTTPTest serveur;
    serveur.definir("/f", reponse);
    TClientHTTPCurl client;
    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/f"))), reponse.corps);
}

void TestClientHTTP::echecsPuisReprise_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<ReponseHTTP>("reponse");
    QTest::addColumn<int>("requetesAttendues");

    QTest::newRow("404") << QStringLiteral("/f") << ReponseHTTP::erreur(404, "Not Found") << 1;
    QTest::newRow("500") << QStringLiteral("/f") << ReponseHTTP::erreur(500, "Internal Server Error") << 1;
    QTest::newRow("301 non suivie") << QStringLiteral("/f") << ReponseHTTP::redirection("/ok") << 1;
    QTest::newRow("302 non suivie") << QStringLiteral("/f") << ReponseHTTP::redirection("/ok", 302) << 1;
    ReponseHTTP vide304 = ReponseHTTP::erreur(304, "Not Modified");
    vide304.corps.clear();
    QTest::newRow("304") << QStringLiteral("/f") << vide304 << 1;
    QTest::newRow("coupure au milieu du corps")
        << QStringLiteral("/f") << ReponseHTTP::avecDeroulement(D::CoupureAuMilieu, QByteArray(10'000, 'a')) << 1;
    QTest::newRow("connexion refusée") << QStringLiteral("refus") << ReponseHTTP() << 0;
    QTest::newRow("protocole autre que http") << QStringLiteral("ftp") << ReponseHTTP() << 0;
    QTest::newRow("adresse mal formée") << QStringLiteral("malformee") << ReponseHTTP() << 0;
}

void TestClientHTTP::echecsPuisReprise()
{
    QFETCH(QString, chemin);
    QFETCH(ReponseHTTP, reponse);
    QFETCH(int, requetesAttendues);
    Banc banc;
    ServeurHTTPTest &serveur = banc.serveur;
    serveur.definir("/f", reponse);

    QString adresse = serveur.url(chemin);
    if (chemin == u"refus")
        adresse = QStringLiteral("http://127.0.0.1:%1/f").arg(ServeurHTTPTest::portFerme());
    else if (chemin == u"ftp")
        adresse = QStringLiteral("ftp://127.0.0.1:%1/f").arg(serveur.port());
    else if (chemin == u"malformee")
        adresse = QStringLiteral("http://[127.0.0.1/f");

    QString message;
    QVERIFY(echoue(banc.client, adresse, &message));
    QVERIFY(!message.isEmpty());
    QCOMPARE(serveur.nombreRequetes(), requetesAttendues);
    // Le même client repart normalement, deux fois de suite.
    QVERIFY(banc.reprend());
    QVERIFY(banc.reprend());
    // Une redirection n'est jamais suivie : seul l'appel explicite a demandé /ok.
    QCOMPARE(serveur.nombreRequetes(), requetesAttendues + 2);
}

void TestClientHTTP::serveurMuet_data()
{
    QTest::addColumn<ReponseHTTP>("reponse");
    QTest::newRow("rien après l'acceptation") << ReponseHTTP::avecDeroulement(D::SilenceApresAcceptation);
    QTest::newRow("rien après les en-têtes") << ReponseHTTP::avecDeroulement(D::SilenceApresEntetes, "jamais envoyé");
    ReponseHTTP sansFin = ReponseHTTP::avecDeroulement(D::SilenceApresEntetes);
    sansFin.longueurAnnoncee = false;
    QTest::newRow("rien après les en-têtes, sans longueur") << sansFin;
}

void TestClientHTTP::serveurMuet()
{
    QFETCH(ReponseHTTP, reponse);
    TClientHTTPCurl::Bornes bornes;
    bornes.silence = 300ms;
    Banc banc(bornes);
    banc.serveur.definir("/muet", reponse);

    // Le serveur ne répond jamais : seul l'abandon du client termine l'appel.
    const QString message = banc.messageEchec(QStringLiteral("/muet"));
    QVERIFY2(message.contains(u"300 ms"), qPrintable(message));
    QVERIFY(banc.reprend());
}

void TestClientHTTP::silenceParOctetEtDureeTotale()
{
    ServeurHTTPTest serveur;
    ReponseHTTP goutte = ReponseHTTP::avecDeroulement(D::GoutteAGoutte, "0123456789abcdef");
    goutte.intervalleMs = 100; // environ 1,6 s en tout
    serveur.definir("/goutte", goutte);
    TClientHTTPCurl client;

    // Le silence se compte depuis le dernier octet reçu, pas depuis le début de la requête.
    TClientHTTPCurl::Bornes bornes;
    bornes.silence = 700ms;
    client.setBornes(bornes);
    QCOMPARE(client.telecharger(serveur.url(QStringLiteral("/goutte"))), goutte.corps);

    // Au goutte-à-goutte, c'est la durée totale qui borne la requête.
    bornes.duree = 600ms;
    client.setBornes(bornes);
    QVERIFY(echoue(client, serveur.url(QStringLiteral("/goutte"))));
}

void TestClientHTTP::tailleMaximale_data()
{
    QTest::addColumn<ReponseHTTP>("reponse");
    QTest::addColumn<bool>("accepte");
    const QByteArray juste(4096, 'j');
    const QByteArray trop(4097, 't');

    QTest::newRow("à la borne, annoncé") << ReponseHTTP::ok(juste) << true;
    QTest::newRow("au-delà, annoncé") << ReponseHTTP::ok(trop) << false;
    ReponseHTTP justeSans = ReponseHTTP::ok(juste);
    justeSans.longueurAnnoncee = false;
    QTest::newRow("à la borne, sans longueur") << justeSans << true;
    ReponseHTTP tropSans = ReponseHTTP::ok(trop);
    tropSans.longueurAnnoncee = false;
    QTest::newRow("au-delà, sans longueur") << tropSans << false;
    QTest::newRow("corps sans fin") << ReponseHTTP::avecDeroulement(D::CorpsSansFin) << false;
}

void TestClientHTTP::tailleMaximale()
{
    QFETCH(ReponseHTTP, reponse);
    QFETCH(bool, accepte);
    TClientHTTPCurl::Bornes bornes;
    bornes.tailleMaximale = 4096;
    Banc banc(bornes);
    banc.serveur.definir("/f", reponse);

    if (accepte) {
        QCOMPARE(banc.client.telecharger(banc.url(QStringLiteral("/f"))), reponse.corps);
    } else {
        const QString message = banc.messageEchec(QStringLiteral("/f"));
        QVERIFY2(message.contains(u"4096 octets"), qPrintable(message));
    }
    QVERIFY(banc.reprend());
}

void TestClientHTTP::connexionQuiNAboutitPas()
{
    PortSature sature;
    TClientHTTPCurl::Bornes bornes;
    bornes.connexion = 400ms;
    bornes.duree = 30s;
    Banc banc(bornes);

    QElapsedTimer chrono;
    chrono.start();
    QVERIFY(echoue(banc.client, QStringLiteral("http://127.0.0.1:%1/f").arg(sature.port())));
    // C'est la borne de connexion qui a joué, bien avant la durée totale.
    QVERIFY2(chrono.elapsed() < 10'000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(banc.reprend());
}

void TestClientHTTP::httpsVerifieLeCertificat()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("openssl absent : pas de serveur TLS de test");
    QTemporaryDir dossier;
    const QString certificat = dossier.filePath(QStringLiteral("certificat.pem"));
    const QString cle = dossier.filePath(QStringLiteral("cle.pem"));
    QProcess generation;
    generation.start(openssl, {
        QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
        QStringLiteral("-keyout"), cle, QStringLiteral("-out"), certificat, QStringLiteral("-days"), QStringLiteral("2"),
        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    QVERIFY(generation.waitForFinished(60'000));
    QCOMPARE(generation.exitCode(), 0);

    // Un serveur TLS sur 127.0.0.1 qui répond à tout GET par une page d'état.
    const quint16 port = ServeurHTTPTest::portFerme();
    QProcess serveur;
    serveur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serveur.start(openssl, {QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                            QStringLiteral("-cert"), certificat, QStringLiteral("-key"), cle, QStringLiteral("-www"),
                            QStringLiteral("-quiet")});
    QVERIFY(serveur.waitForStarted());
    const QString adresse = QStringLiteral("https://127.0.0.1:%1/").arg(port);

    TClientHTTPCurl client;
    client.setFichierAutorites(certificat);
    QByteArray page;
    for (int essai = 0; essai < 50 && page.isEmpty(); ++essai) { // le temps que le serveur écoute
        try {
            page = client.telecharger(adresse);
        } catch (const ErreurHTTP &) {
            QThread::msleep(100);
        }
    }
    QVERIFY(page.contains("<HTML>"));

    // Le nom doit correspondre au certificat : « localhost » n'y figure pas.
    QVERIFY(echoue(client, QStringLiteral("https://localhost:%1/").arg(port)));
    // Avec les seules autorités du système, un certificat auto-signé est refusé.
    TClientHTTPCurl systeme;
    QString message;
    QVERIFY(echoue(systeme, adresse, &message));
    QVERIFY2(message.contains(u"certificate", Qt::CaseInsensitive), qPrintable(message));

    serveur.kill();
    serveur.waitForFinished();
}

QTEST_GUILESS_MAIN(TestClientHTTP)
#include "tst_clienthttp.moc"
