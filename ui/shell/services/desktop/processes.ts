import * as z from "zod/mini";
import type { ProcessesGroup } from "../../../base/services/types";
import type { CommandTransport } from "../../../base/services/transport";

const ownerSchema = z.nullable(z.object({ pid: z.number(), start: z.number(), boot: z.string() }));
const runningSchema = z.nullable(z.boolean());

/** The native process commands behind the document leases; a rejection passes through. */
export function createDesktopProcesses(transport: CommandTransport): ProcessesGroup {
  return {
    self: async () => ownerSchema.parse(await transport.invoke("process_identity")),
    running: async ({ pid, start, boot }) =>
      runningSchema.parse(await transport.invoke("process_running", { pid, start, boot })),
  };
}
