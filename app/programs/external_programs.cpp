#include "app/programs/external_programs.h"

#include "app/programs/query_retrieve_settings.h"
#include "app/programs/shutdown_request.h"
#include "data/base/conditions.h"
#include "support/base/buffer.h"
#include "support/platform/file_replacement.h"

namespace zolpren {
namespace {

/// Calls `step` with the id of each such peer, and returns the first failure.
StatusCondition forEachPeer(const ViewerConfiguration& configuration, PeerSelector selector,
                            const auto& step) {
  StatusCondition result;
  for (uint32_t index = 0; index < configuration.peerCount(selector); ++index) {
    result.keepFirstFailure(step(configuration.peerId(index, selector)));
  }
  return result;
}

}  // namespace

bool ExternalPrograms::isAvailable(const char* program) const {
  return program && !configuration_.configurationFileName().empty();
}

CommandLine ExternalPrograms::withConfiguration(const char* program) const {
  CommandLine command(program);
  command.addFileName(configuration_.configurationFileName());
  return command;
}

StatusCondition ExternalPrograms::launchSender(std::string_view peerId, std::string_view studyUID,
                                               std::string_view seriesUID,
                                               std::string_view instanceUID) const {
  const char* program = configuration_.senderProgram();
  if (peerId.empty() || studyUID.empty() || !isAvailable(program)) return DcmCondIllegalCall;
  prepareProcessStart(configuration_);

  CommandLine command = withConfiguration(program);
  for (const std::string_view identifier : {peerId, studyUID, seriesUID, instanceUID}) {
    if (identifier.empty()) break;
    command.addIdentifier(identifier);
  }
  return launcher_.launch(command);
}

StatusCondition ExternalPrograms::launchReceivers() const {
  const char* program = configuration_.receiverProgram();
  if (!isAvailable(program)) return DcmCondIllegalCall;
  log_.logProgress("Starting network receiver processes ...");
  prepareProcessStart(configuration_);
  return forEachPeer(configuration_, PeerSelector::receiver, [&](const char* peerId) {
    return launcher_.launch(withConfiguration(program).addIdentifier(peerId));
  });
}

StatusCondition ExternalPrograms::stopReceivers() const {
  const char* program = configuration_.receiverProgram();
  if (!isAvailable(program)) return DcmCondIllegalCall;
  log_.logProgress("Terminating network receiver processes ...");
  prepareProcessStart(configuration_);
  return launcher_.launch(withConfiguration(program).add({"--terminate"}));
}

StatusCondition ExternalPrograms::launchQueryRetrieveServer() const {
  const char* program = configuration_.queryRetrieveProgram();
  if (!isAvailable(program)) return DcmCondIllegalCall;
  CommandLine command(program);
  if (!command.isUsable()) return DcmCondIllegalCall;

  // The entry may be quoted, and may bring options.
  const PlainString settingsFile = command.arguments().front() + ".cfg";
  if (configuration_.autoCreateQueryRetrieveConfig()) {
    writeQueryRetrieveConfig(settingsFile).ignore();
  }
  log_.logProgress("Starting query/retrieve server process ...");
  prepareProcessStart(configuration_);

  command.add({"-c"}).addFileName(settingsFile).add({"--allow-shutdown"});
  const int32_t timeout = configuration_.queryRetrieveTimeout();
  if (timeout > 0) command.add({"--timeout", concat(timeout)});
  return launcher_.launch(command);
}

StatusCondition ExternalPrograms::writeQueryRetrieveConfig(const PlainString& fileName) const {
  constexpr std::string_view kFailure =
      "Could not create configuration file for query/retrieve server.";
  PlainString text;
  if (StatusCondition composed = composeQueryRetrieveConfig(configuration_, text); composed.bad()) {
    log_.logError(kFailure, ' ', composed.text());
    return composed;
  }
  if (FileReplacement target(fileName); target.file().isOpen()) {
    log_.logProgress("Creating configuration file for query/retrieve server.");
    if (target.file().write(bytesOf(text)) && target.commit()) return StatusNormal;
  }
  log_.logError(kFailure);
  return DcmCondIllegalCall;
}

StatusCondition ExternalPrograms::stopQueryRetrieveServer() const {
  if (!isAvailable(configuration_.queryRetrieveProgram())) return DcmCondIllegalCall;
  log_.logProgress("Terminating query/retrieve server process ...");
  return requestQueryRetrieveShutdown(configuration_);
}

StatusCondition ExternalPrograms::launchPrintServer() const {
  const char* program = configuration_.printServerProgram();
  if (!isAvailable(program)) return DcmCondIllegalCall;
  log_.logProgress("Starting print server process ...");
  prepareProcessStart(configuration_);
  return forEachPeer(configuration_, PeerSelector::localPrinter, [&](const char* peerId) {
    CommandLine command(program);
    command.add({"--logfile"});
    if (configuration_.printDetailedLog()) command.add({"--verbose", "--dump"});
    command.add({"--printer", peerId, "--config"});
    return launcher_.launch(command.addFileName(configuration_.configurationFileName()));
  });
}

StatusCondition ExternalPrograms::stopPrintServer() const {
  if (!isAvailable(configuration_.printServerProgram())) return DcmCondIllegalCall;
  log_.logProgress("Terminating print server process ...");
  return forEachPeer(configuration_, PeerSelector::localPrinter, [this](const char* peerId) {
    return requestPeerShutdown(configuration_, peerId);
  });
}

StatusCondition ExternalPrograms::launchExternalTool(std::string_view program,
                                                     std::string_view fileName) const {
  if (program.empty() || fileName.empty()) return DcmCondIllegalCall;
  return launcher_.launch(CommandLine(program).addFileName(fileName));
}

StatusCondition ExternalPrograms::dumpFile(std::string_view fileName) const {
  return log_.logIfBad(launchExternalTool(textOrEmpty(configuration_.dumpProgram()), fileName),
                       "Dump IOD failed: could not start dump application.");
}

StatusCondition ExternalPrograms::checkFile(std::string_view fileName) const {
  return log_.logIfBad(launchExternalTool(textOrEmpty(configuration_.checkProgram()), fileName),
                       "Check IOD failed: could not start evaluator application.");
}

StatusCondition ExternalPrograms::dumpDatabaseInstance(std::string_view studyUID,
                                                       std::string_view seriesUID,
                                                       std::string_view instanceUID) {
  PlainString fileName;
  RETURN_IF_BAD(browser_.lookUpRequestedFile("Dump IOD from database",
                                             {studyUID, seriesUID, instanceUID}, fileName));
  return dumpFile(fileName);
}

StatusCondition ExternalPrograms::checkDatabaseInstance(std::string_view studyUID,
                                                        std::string_view seriesUID,
                                                        std::string_view instanceUID) {
  PlainString fileName;
  RETURN_IF_BAD(browser_.lookUpRequestedFile("Check IOD from database",
                                             {studyUID, seriesUID, instanceUID}, fileName));
  return checkFile(fileName);
}

}  // namespace zolpren
