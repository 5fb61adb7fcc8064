import type { AppCore } from "../../shell/core";
import {
  openChartPaths,
  readyToQuit,
  recoverAfterFailedInstall,
  resumeAfterRefusedInstall,
  writeReopenList,
} from "../../shell/quit";
import { UpdateController } from "./controller";
import { writeFailureFile } from "./failure-file";

const controllers = new WeakMap<AppCore, UpdateController>();

/**
 * The core's one update controller, made on first use. Before the
 * installer starts, the quit preparation runs and, once it succeeded, the
 * open charts and an "install" failure are written down: after that the
 * native side cleans up the shell, and when the installer then fails to
 * start the program is relaunched rather than left running without it, so
 * the charts and the failure must already be on disk. A started installer
 * voids the failure file. When the system's package installation installed
 * nothing, the shell was never cleaned up: the failure file goes and the
 * documents resume.
 */
export function updateControllerFor(core: AppCore): UpdateController {
  let controller = controllers.get(core);
  if (controller) return controller;
  const { services, log, settings } = core;
  let remembered: string[] = [];
  controller = new UpdateController({
    updater: services.updater,
    storage: services.storage,
    log,
    channel: () => settings.get().updateChannel,
    beforeInstall: async () => {
      try {
        const ready = await readyToQuit(core);
        if (ready) {
          await writeReopenList(services.storage, openChartPaths(core), Date.now());
          await writeFailureFile(services.storage, "install");
        }
        return ready;
      } finally {
        remembered = openChartPaths(core);
      }
    },
    afterFailedInstall: async () => {
      await recoverAfterFailedInstall(core, remembered);
    },
    afterRefusedInstall: () => resumeAfterRefusedInstall(core),
    now: () => Date.now(),
    timers: {
      setTimeout: (run, ms) => window.setTimeout(run, ms),
      clearTimeout: (handle) => window.clearTimeout(handle as number),
    },
  });
  controllers.set(core, controller);
  return controller;
}
