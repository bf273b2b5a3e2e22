#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/uid/uids.h"
#include "net/conditions.h"
#include "net/dimse/receive.h"
#include "net/transport/tcp.h"
#include "qrdb/config_file.h"
#include "security/tls/secure_transport_layer.h"
#include "support/platform/process.h"
#include "tests/app/configured_viewer.h"
#include "tests/fixtures/bounded_wait.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/credentials.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/loopback_peers.h"

namespace zolpren::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr const char* kPeers = R"(
[[COMMUNICATION]]
[ARCHIVE]
Type = storage
Hostname = archive.zarvo.example
AETitle = PACS
Port = 104
[NO_HOST]
Type = storage
AETitle = NOWHERE
[NO_PORT]
Hostname = other.zarvo.example
AETitle = OTHER
[IN_1]
Type = receiver
[IN_2]
Type = receiver
[REMOTE]
Type = printer
[LOCAL]
Type = localprinter
)";

class OutsidePrograms : public ConfiguredViewerTest {
 protected:
  OutsidePrograms() {
    const std::string records = folder.makeFolder("records");
    folder.write("a recorder", "#!/bin/sh\nprintf '<%s>' \"$@\" > '" + records + "'/$$\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  }

  /// The arguments of each program started since the last call, once all have ended.
  std::vector<std::string> recorded() {
    while (reapFinishedChildren() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> calls;
    for (const std::string& name : folder.list("records")) {
      calls.push_back(readFile(folder.path("records/" + name)));
      std::filesystem::remove(folder.path("records/" + name));
    }
    return calls;
  }

  std::string recorder = folder.path("a recorder");
  std::string entry = '"' + recorder + "\"\n";
  std::string config = '<' + configurationFile() + '>';
};

TEST_F(OutsidePrograms, SenderAndReceiversGetTheirArguments) {
  configure("[NETWORK]\nSender = " + entry + "Receiver = " + entry, kPeers);
  ASSERT_GOOD(viewer->launchSender("ARCHIVE", "1.2; rm $HOME"));
  ASSERT_GOOD(viewer->launchSender("ARCHIVE", "1.2", "1.3"));
  ASSERT_GOOD(viewer->launchSender("ARCHIVE", "1.2", "1.3", "1.4"));
  ASSERT_GOOD(viewer->launchSender("ARCHIVE", "1.5", "", "1.4"));
  const std::string target = config + "<ARCHIVE>";
  EXPECT_THAT(recorded(), UnorderedElementsAre(target + "<1.2; rm $HOME>", target + "<1.2><1.3>",
                                               target + "<1.2><1.3><1.4>", target + "<1.5>"));

  ASSERT_GOOD(viewer->launchReceivers());
  ASSERT_GOOD(viewer->stopReceivers());
  EXPECT_THAT(recorded(),
              UnorderedElementsAre(config + "<IN_1>", config + "<IN_2>", config + "<--terminate>"));

  for (const std::string& study :
       {std::string(), std::string("--delete"), std::string(4096, '1')}) {
    EXPECT_EQ(viewer->launchSender("ARCHIVE", study), DcmCondIllegalCall);
  }
  EXPECT_THAT(recorded(), IsEmpty());
}

TEST_F(OutsidePrograms, ServersGetTheirArguments) {
  const std::string settings = "<-c><" + recorder + ".cfg><--allow-shutdown>";
  configure("[PRINT]\nServer = " + entry +
                "[QUERY_RETRIEVE]\nAutoCreateConfigFile = no\nServer = " + entry,
            kPeers);
  ASSERT_GOOD(viewer->launchPrintServer());
  ASSERT_GOOD(viewer->launchQueryRetrieveServer());
  EXPECT_THAT(recorded(),
              UnorderedElementsAre("<--logfile><--printer><LOCAL><--config>" + config, settings));
  EXPECT_EQ(readFile(recorder + ".cfg"), "");

  configure("[PRINT]\nDetailedLog = yes\nServer = " + entry +
                "[QUERY_RETRIEVE]\nTimeout = 30\nServer = " + entry,
            kPeers);
  ASSERT_GOOD(viewer->launchPrintServer());
  ASSERT_GOOD(viewer->launchQueryRetrieveServer());
  EXPECT_THAT(recorded(), UnorderedElementsAre(
                              "<--logfile><--verbose><--dump><--printer><LOCAL><--config>" + config,
                              settings + "<--timeout><30>"));
  EXPECT_THAT(readFile(recorder + ".cfg"), HasSubstr("AETable END"));
}

TEST_F(OutsidePrograms, ToolsGetTheirFile) {
  configure("Dump = \"" + recorder + "\" dump\nCheck = \"" + recorder + "\" check");
  ImageBuilder image(2, 2);
  const ListedUIDs uids(image.dataset());
  ASSERT_GOOD(viewer->storeFileInDatabase(image.file()));
  const std::string stored(viewer->getFilename(uids.study, uids.series, uids.instance)->view());

  ASSERT_GOOD(viewer->dumpFile("-rf"));
  ASSERT_GOOD(viewer->dumpDatabaseInstance(uids.study, uids.series, uids.instance));
  ASSERT_GOOD(viewer->checkDatabaseInstance(uids.study, uids.series, uids.instance));
  EXPECT_THAT(recorded(), UnorderedElementsAre("<dump><./-rf>", "<dump><" + stored + '>',
                                               "<check><" + stored + '>'));

  EXPECT_EQ(viewer->dumpDatabaseInstance(uids.study, uids.series, "9"), DcmCondIllegalCall);
  EXPECT_EQ(viewer->checkDatabaseInstance(uids.study, "", "9"), DcmCondIllegalCall);
  EXPECT_THAT(logText(), HasSubstr("Dump IOD from database failed: UIDs not in index file."));
  EXPECT_THAT(logText(), HasSubstr("Check IOD from database failed: invalid UIDs."));
}

TEST_F(OutsidePrograms, ThatAreMissingAreFailures) {
  configure("Check = /missing/check\n[NETWORK]\nReceiver = /missing/receiver", kPeers);
  const CapturedConsole console;
  viewer->attachLog(nullptr, /*verbose=*/true, /*debug=*/false);
  for (const StatusCondition& result :
       {viewer->launchSender("ARCHIVE", "1.2"), viewer->launchReceivers(),
        viewer->launchQueryRetrieveServer(), viewer->stopQueryRetrieveServer(),
        viewer->launchPrintServer(), viewer->stopPrintServer(), viewer->dumpFile("a"),
        viewer->checkFile("a")}) {
    EXPECT_EQ(result, DcmCondIllegalCall);
  }
  EXPECT_EQ(console.errors(),
            "error: unable to execute '/missing/receiver'\n"
            "error: unable to execute '/missing/receiver'\n"
            "error: unable to execute '/missing/check'\n");
  EXPECT_THAT(logText(), HasSubstr("Dump IOD failed: could not start dump application."));
  EXPECT_THAT(logText(), HasSubstr("Check IOD failed: could not start evaluator application."));
}

TEST_F(OutsidePrograms, QueryRetrieveSettingsAreWrittenWholeOrNotAtAll) {
  configure("[QUERY_RETRIEVE]\nPort = 10104\nMaxPDU = 32768\nMaxAssociations = 4", kPeers);
  const std::string file = folder.path("server.cfg");
  ASSERT_GOOD(viewer->writeQueryRetrieveConfig(file));
  const std::string text = readFile(file);
  EXPECT_THAT(text, testing::StartsWith("# ATTENTION: This file has been created automatically"));
  EXPECT_THAT(text, testing::EndsWith(configurationFile() + R"(' has to be
#            switched off.

NetworkType     = "tcp"
NetworkTCPPort  = 10104
MaxPDUSize      = 32768
MaxAssociations = 4
Display         = "no"

HostTable BEGIN
ARCHIVE = (PACS, archive.zarvo.example, 104)
NO_PORT = (OTHER, other.zarvo.example, 0)
HostTable END

AETable BEGIN
)" + "MURVEL\t\"" + database + "\"\tR\t(200, 1024mb)\tANY\nAETable END\n"));
  DcmQRConfigFile settings;
  ASSERT_TRUE(settings.readConfigFile(file));
  EXPECT_EQ(settings.storageAreaOf("MURVEL"), database);

  EXPECT_EQ(viewer->writeQueryRetrieveConfig("/dev/full"), DcmCondIllegalCall);
  EXPECT_THAT(logText(), HasSubstr("Could not create configuration file for query/retrieve"));
  database = "/srv/images (old)";
  configure();
  EXPECT_EQ(viewer->writeQueryRetrieveConfig(file), DcmCondIllegalCall);
  EXPECT_EQ(readFile(file), text);
}

TEST_F(OutsidePrograms, QueryRetrieveSettingsReadBackAsWrittenOrAreRefused) {
  struct Case {
    std::string ownTitle;
    std::string peerTitle;
    std::string peerHost;
    /// Empty when the file can say all three.
    std::string refused;
  };
  const Case cases[] = {
      {"MURVEL", "MY PACS", "archive.zarvo.example", ""},
      {"#MURVEL", "PACS=1", "archive.zarvo.example", ""},
      {"MURVEL", "A,B)", "archive.zarvo.example", "A,B)"},
      {"MURVEL", "PACS", "arch(ive", "arch(ive"},
      {"MURVEL", "\"PACS\"", "archive.zarvo.example", "\"PACS\""},
      {"MURVEL", "PACS'", "archive.zarvo.example", "PACS'"},
      {"AETable", "PACS", "archive.zarvo.example", "AETable"},
  };
  const std::string file = folder.path("server.cfg");
  for (const Case& given : cases) {
    SCOPED_TRACE(given.ownTitle + " " + given.peerTitle + " " + given.peerHost);
    std::filesystem::remove(file);
    configure("[QUERY_RETRIEVE]\nAETitle = " + given.ownTitle,
              "[[COMMUNICATION]]\n[ARCHIVE]\nType = storage\nAETitle = " + given.peerTitle +
                  "\nHostname = " + given.peerHost + "\nPort = 104\n");
    const StatusCondition written = viewer->writeQueryRetrieveConfig(file);
    if (!given.refused.empty()) {
      EXPECT_EQ(written, DcmCondIllegalCall);
      EXPECT_THAT(written.text(), HasSubstr(given.refused));
      EXPECT_FALSE(std::filesystem::exists(file));
      continue;
    }
    ASSERT_GOOD(written);
    DcmQRConfigFile settings;
    ASSERT_TRUE(settings.readConfigFile(file));
    EXPECT_THAT(settings.storageAreaOf(given.ownTitle), testing::StrEq(database));
    EXPECT_THAT(settings.aeTitlesForSymbolicName("ARCHIVE"), ElementsAre(given.peerTitle));
    PlainString host;
    int32_t port = 0;
    EXPECT_EQ(settings.peerForAETitle(given.peerTitle, host, port), DcmQRPeerSource::hostTable);
    EXPECT_EQ(host, given.peerHost);
    EXPECT_EQ(port, 104);
  }
}

class ServerShutdown : public ConfiguredViewerTest {
 protected:
  /// Accepts one request, notes it and expects the abort.
  void expectRequest() {
    server.serve({uid::PrivateShutdownSOPClass}, [this](AscAssociation& association) {
      PlainString calling;
      PlainString called;
      AscPresentationContext context;
      ASSERT_GOOD(ASC_readApplicationTitles(*association.parameters, &calling, &called));
      ASSERT_GOOD(ASC_findAcceptedPresentationContext(*association.parameters, 1, context));
      EXPECT_THAT(context.proposedTransferSyntaxes, ElementsAre("1.2.840.10008.1.2"));
      requests.push_back(concat(calling, " to ", called));

      uint8_t contextID = 0;
      DimseMessage message;
      EXPECT_EQ(receiveCommand(&association, DimseBlocking, 0, contextID, message),
                DulCondPeerAborted);
    });
  }

  std::string printer(const std::string& id, const std::string& keys) const {
    return '[' + id + "]\nType = localprinter\nHostname = 127.0.0.1\nPort = " + port +
           "\nAETitle = " + id + '\n' + keys + '\n';
  }

  std::vector<PlainString> requests;
  LoopbackAcceptor server;
  std::string port = std::to_string(server.port());
};

TEST_F(ServerShutdown, ReachesTheQueryRetrieveServerWhateverItAnswers) {
  configure("[NETWORK]\nAETitle = VIEWER\n[QUERY_RETRIEVE]\nServer = qr\nAETitle = QR\nPort = " +
            port);
  expectRequest();
  EXPECT_GOOD(viewer->stopQueryRetrieveServer());
  server.answer([](AscAssociation& /*unanswered*/) {});
  EXPECT_GOOD(viewer->stopQueryRetrieveServer());
  server.join();
  EXPECT_THAT(requests, ElementsAre("VIEWER to QR"));
}

TEST_F(ServerShutdown, GoesOnToTheNextPrinterAfterOneWithoutAnAddress) {
  configure(
      "[PRINT]\nServer = scp",
      "[[COMMUNICATION]]\n[NO_HOST]\nType = localprinter\nAETitle = X\n" + printer("LOCAL", ""));
  expectRequest();
  EXPECT_EQ(viewer->stopPrintServer(), DcmCondIllegalCall);
  server.join();
  EXPECT_THAT(requests, ElementsAre("MURVEL to LOCAL"));
}

TEST_F(ServerShutdown, GoesOverTlsOnlyWithAllItsSettings) {
  const TestAuthority authority;
  const Credentials own = authority.issue("viewer", {.password = "secret"});
  const Credentials peer = authority.issue("server", {.subjectAltName = "IP:127.0.0.1"});
  authority.folder().write("sitekey.pem", readFile(own.key));
  authority.folder().write("sitecert.pem", readFile(own.certificate));

  auto layer = std::make_unique<DcmSecureTransportLayer>(TlsRole::acceptor);
  layer->loadPrivateKeyFile(peer.key, CryptoFileFormat::pem);
  layer->loadCertificateFile(peer.certificate, CryptoFileFormat::pem);
  layer->addTrustedCertFile(authority.certificate(), CryptoFileFormat::pem);
  ASSERT_GOOD(ASC_installTransportLayer(server.network(), std::move(layer)));
  server.secure = true;

  const auto stopWith = [&](const std::string& keys) {
    configure("[PRINT]\nServer = scp\n[TLS]\nTLSDirectory = " + authority.folder().path() +
                  "\nCACertificateDirectory = " + authority.trustFolder(),
              "[[COMMUNICATION]]\n" + printer("SECURE", "UseTLS = yes\n" + keys));
    return viewer->stopPrintServer();
  };
  const std::string password = "PrivateKeyPassword = secret\n";
  for (const std::string& keys :
       {std::string(), password + "CipherSuites = UNKNOWN", password + "Certificate = server.pem",
        password + "DiffieHellmanParameters = missing.pem"}) {
    EXPECT_EQ(stopWith(keys), DcmCondIllegalCall) << keys;
  }
  EXPECT_FALSE(ASC_hasPendingAssociation(server.network(), 0));

  for (const char* keys : {"", R"(CipherSuites = UNKNOWN\TLS_RSA_WITH_AES_256_CBC_SHA)"}) {
    expectRequest();
    EXPECT_GOOD(stopWith(password + keys));
    server.join();
  }
  EXPECT_THAT(requests, ElementsAre("MURVEL to SECURE", "MURVEL to SECURE"));
  EXPECT_THAT(logText(), Not(HasSubstr("secret")));
}

TEST_F(ServerShutdown, GivesUpOnAServerThatNeverAnswers) {
  int32_t silentPort = 0;
  Socket listener;
  ASSERT_GOOD(listenOnPort(silentPort, listener));
  port = std::to_string(silentPort);
  configure("[NETWORK]\nAETitle = VIEWER\n[QUERY_RETRIEVE]\nServer = qr\nAETitle = QR\nPort = " +
                port + "\n[PRINT]\nServer = scp",
            "[[COMMUNICATION]]\n" + printer("LOCAL", ""));
  ViewerInterface second(configurationFile(), true);

  using std::chrono::seconds;
  const auto release = [&listener] { listener = Socket(); };
  auto printServer = std::async(std::launch::async, [&] {
    return returnsWithin(
        seconds(50), [&] { return second.stopPrintServer(); }, release);
  });
  const StatusCondition queryRetrieveServer = returnsWithin(
      seconds(50), [&] { return viewer->stopQueryRetrieveServer(); }, release);
  const StatusCondition printers = printServer.get();
  EXPECT_EQ(queryRetrieveServer, DulCondReadTimeout);
  EXPECT_STREQ(printers.text(), ("DUL network read timeout: LOCAL at 127.0.0.1:" + port +
                                 " did not answer the shutdown request within 30 seconds")
                                    .c_str());

  // Each had its request written and then aborted.
  for (int connection = 0; connection < 2 && listener.isOpen(); ++connection) {
    Socket socket;
    Ipv4Address address;
    ASSERT_GOOD(acceptConnection(listener.descriptor(), socket, address));
    std::string received;
    for (char next = 0; ::recv(socket.descriptor(), &next, 1, 0) == 1;)
      received += next;
    EXPECT_TRUE(received.starts_with('\x01')) << received.size();
    EXPECT_TRUE(received.ends_with(std::string("\x07\0\0\0\0\x04\0\0\0\0", 10)));
  }
}

}  // namespace
}  // namespace zolpren::test
