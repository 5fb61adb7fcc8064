import { installQuitHandling, readReopenList, reopenPaths } from "../quit";
import type { OpenRequest, Unsubscribe } from "../../base/services/types";
import type { RecoveryCandidate } from "../../app/persistence";
import type { AppCore } from "../core";
import { offerRecoveredWork } from "./recovery-offer";
import { updateControllerFor } from "../../screens/update";
import { takeLaunchRequests, type LaunchRequests } from "./launch-requests";

/**
 * Runs once after the root's first render: crash recovery, the files and
 * links the program was asked to open, the close handling, the charts of a
 * restart, the start tab when nothing else opened, the end of system prints, and the offer of crash
 * recovery (looked for again while a session may have died just before);
 * then the update controller may run its first check.
 * Answers the operation that undoes its subscriptions (and stops the
 * sequence if it is still running). `candidates` is boot's lookup of the
 * earlier runs' work and `launch` the open requests it took, when boot made
 * them; else the sequence asks itself.
 */
export function runStartup(
  core: AppCore,
  candidates?: Promise<RecoveryCandidate[]>,
  launch: LaunchRequests = takeLaunchRequests(core.services),
): Unsubscribe {
  let removed = false;
  const undo: Unsubscribe[] = [];
  const stop = () => {
    removed = true;
    undo.splice(0).forEach((u) => u());
  };
  const found = candidates ?? core.recovery.findCandidates().catch((): RecoveryCandidate[] => []);
  void startUp(core, found, launch, undo, () => removed).catch((failure) =>
    console.error("[shell] start-up failed", failure),
  );
  return stop;
}

async function startUp(
  core: AppCore,
  found: Promise<RecoveryCandidate[]>,
  launch: LaunchRequests,
  undo: Unsubscribe[],
  removed: () => boolean,
): Promise<void> {
  const { documents, log, recovery, services, diagnostics, overlays, t } = core;
  const candidates = await found;
  recovery.start();

  let launched = false;
  const requested: string[] = [];
  const onRequest = (request: OpenRequest) => {
    if (request.kind === "link") {
      diagnostics.setLink(request.url);
      log.info("open.link");
      return;
    }
    if (request.source === "launch") launched = true;
    requested.push(...request.paths);
    diagnostics.addFiles(request.paths);
    log.info("open.request", { count: request.paths.length, source: request.source });
    for (const path of request.paths) void documents.openPath(path, { source: request.source });
  };
  const keep = (u: Unsubscribe) => (removed() ? u() : void undo.push(u));
  launch.handTo(onRequest);
  // Each subscription is a round trip to the host, so they are made together
  // (and kept in this order); the restart list, read beside the open
  // requests' subscription, is taken only once they are all made.
  await keepAll(keep, [
    launch.subscription,
    installQuitHandling(core, () => overlays.showToast({ message: t("quit.failed") })),
    services.shell.onPrintFailed?.((message) => {
      log.warn("print.system.failed", { message });
      overlays.showToast({ message: t("print.error.print") });
    }),
    // The page's pictures of a print stay up until the print is over; a print cancelled in the system's dialog says so only here.
    services.shell.onPrintEnded?.(
      // Only a print this page issued ends here, and issuing it loaded print already.
      (outcome) =>
        void import("../../print").then(
          ({ endIssuedPrint }) => endIssuedPrint() && log.info("print.system.ended", { outcome: outcome ?? "unknown" }),
        ),
    ),
  ]);
  if (removed()) return;

  const restart = await readReopenList(services.storage, Date.now(), launch.restartText);
  if (restart.length > 0) {
    launched = true;
    log.info("open.request", { count: restart.length, source: "restart" });
    await reopenPaths(core, restart, requested);
  }
  if (removed()) return;
  if (!launched && documents.getSnapshot().tabs.length === 0) documents.openStartTab();

  keep(offerRecoveredWork(recovery, overlays, candidates));
  updateControllerFor(core).markStartupSettled();
}

/**
 * Waits for every subscription, keeps those made in the order given (absent
 * ones skipped), then fails with the first that could not be made.
 */
async function keepAll(
  keep: (u: Unsubscribe) => void,
  subscriptions: readonly (Promise<Unsubscribe> | undefined)[],
): Promise<void> {
  const made = await Promise.allSettled(subscriptions.map((s) => s ?? Promise.resolve(null)));
  for (const result of made) if (result.status === "fulfilled" && result.value) keep(result.value);
  const failed = made.find((result) => result.status === "rejected");
  if (failed) throw failed.reason;
}

/**
 * While the root is on screen: leaving the window writes pending recovery
 * snapshots, the settings and the log; coming back retries document locks.
 */
export function watchWindowFocus(core: AppCore, win: Window = window): Unsubscribe {
  const { documents, settings, log } = core;
  const onBlur = () => {
    void documents.flushAll().catch(() => undefined);
    void settings.flush().catch(() => undefined);
    void log.flush().catch(() => undefined);
  };
  const onFocus = () => {
    void documents.retryLocks().catch(() => undefined);
    core.remoteConfig.onFocus();
  };
  win.addEventListener("blur", onBlur);
  win.addEventListener("focus", onFocus);
  return () => {
    win.removeEventListener("blur", onBlur);
    win.removeEventListener("focus", onFocus);
  };
}
