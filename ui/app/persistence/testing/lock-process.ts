// One instance's document locks in its own node process, for the end-to-end
// race between instances: commands arrive as JSON lines on standard input,
// answers leave as JSON lines on standard output.
//   {"op":"acquire","key":...,"startAt":ms?}  -> {"op":"acquire","answer":...}
//   {"op":"verify","key":...}                 -> {"op":"verify","answer":...}
//   {"op":"release","key":...}                -> {"op":"release"}
//   {"op":"clock","at":ms}                    -> this process's clock reads `at` now and runs on from there
// Arguments: the local-data folder and the instance id.
import { createInterface } from "node:readline";
import { createDesktopServices } from "../../../shell/services/desktop/index";
import { DocumentLocks } from "../locks/document-locks";
import type { Clock } from "../storage";
import { nodeFsTransport } from "./node-fs-transport";

const [localData, instanceId] = process.argv.slice(2);
let offset = 0;
const clock: Clock = {
  now: () => Date.now() + offset,
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle),
};

const services = await createDesktopServices(nodeFsTransport(localData));
const locks = new DocumentLocks({ storage: services.storage, instanceId, ignoreCase: false, clock });
const say = (value: object) => process.stdout.write(`${JSON.stringify(value)}\n`);

/** Waits for a wall-clock instant, so that several processes start one step together. */
async function until(at: number): Promise<void> {
  while (Date.now() < at - 20) await new Promise((done) => setTimeout(done, 10));
  while (Date.now() < at) {
    // spin for the last few milliseconds
  }
}

for await (const line of createInterface({ input: process.stdin })) {
  const command = JSON.parse(line) as { op: string; key?: string; at?: number; startAt?: number };
  if (command.op === "clock") {
    offset = command.at! - Date.now();
    say({ op: "clock" });
  } else if (command.op === "acquire") {
    if (command.startAt) await until(command.startAt);
    say({ op: "acquire", answer: await locks.acquireLease(command.key!) });
  } else if (command.op === "verify") {
    say({ op: "verify", answer: await locks.verify(command.key!) });
  } else if (command.op === "release") {
    await locks.release(command.key!);
    say({ op: "release" });
  }
}
await locks.releaseAll();
