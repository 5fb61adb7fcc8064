// Document locks in the real program (launch link "marrowlace:e2e-locks"):
// the steps to take come from "e2e-locks-plan.json" in the local-data
// folder, written by ui/e2e/locks-program.e2e.mjs, so that several program
// instances sharing that folder can act on one lock file. Each step's
// answer is reported as one check.
//   {"op": "acquire", "key", "startAt"?}  wait for the wall-clock time, then acquireLease
//   {"op": "verify", "key"}               verify
//   {"op": "clock", "key", "lockAge"}     this page's clock stands still at the lock's heartbeat + lockAge
//                                         (so a slow machine cannot age the lock further before the next step)
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import { DocumentLocks } from "../../ui/app/persistence/locks/document-locks";
import { lockStoreName, readLock } from "../../ui/app/persistence/locks/lock-file";
import { runWhenAsked } from "./support/report";

interface Step {
  readonly op: "acquire" | "verify" | "clock";
  readonly key: string;
  readonly startAt?: number;
  readonly lockAge?: number;
}

const PLAN = "e2e-locks-plan.json";

void runWhenAsked("locks", async () => {
  const { storage, processes } = await createDesktopServices(createIpcTransport());
  const steps = JSON.parse((await storage.readText("local", PLAN)) ?? "[]") as Step[];
  const instanceId = crypto.randomUUID();
  let stopped: number | null = null;
  const clock = {
    now: () => stopped ?? Date.now(),
    setTimeout: (run: () => void, ms: number) => setTimeout(run, ms),
    clearTimeout: (handle: ReturnType<typeof setTimeout>) => clearTimeout(handle),
  };
  const locks = new DocumentLocks({ storage, instanceId, ignoreCase: false, clock, processes });

  const run = async (step: Step) => {
    if (step.op === "clock") {
      const found = readLock(await storage.readText("local", lockStoreName(step.key)));
      if (!found) throw new Error("no readable lock to age");
      stopped = found.heartbeatAt + step.lockAge!;
      return found;
    }
    if (step.op === "verify") return locks.verify(step.key);
    const late = step.startAt === undefined ? 0 : Date.now() - step.startAt;
    if (step.startAt !== undefined) {
      while (Date.now() < step.startAt - 20) await new Promise((done) => setTimeout(done, 5));
      while (Date.now() < step.startAt) {
        // spin for the last few milliseconds, so that instances start together
      }
    }
    return { answer: await locks.acquireLease(step.key), late: late > 0 ? late : 0 };
  };

  const table: Record<string, () => Promise<unknown>> = { instance: async () => instanceId };
  steps.forEach((step, i) => (table[`step${i}`] = () => run(step)));
  return table;
});
