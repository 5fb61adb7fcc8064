/**
 * The real command transport inside the desktop host: each command is one
 * POST to the shell's command scheme, named by its path ("save_file_atomic",
 * "fs/read_file"). Named arguments travel as a JSON body; raw-body commands
 * send their bytes with their parameters as request headers. A 2xx answer
 * typed application/json is a JSON value, any other 2xx answer raw bytes;
 * any other status carries the rejection value (a `CommandError` object or a
 * bare text) as JSON.
 *
 * Events come the other way through one global function the host calls with
 * the event's name and its JSON payload. It answers whether a listener took
 * the event: the host holds a close request only while one does.
 */
import type { CommandTransport } from "../../../base/services/transport";

export const COMMAND_ORIGIN = "ipc://localhost";
export const EVENT_DISPATCH = "__marrowlaceEvent";

type Dispatch = (event: string, payload: unknown) => boolean;

async function answerOf(response: Response): Promise<unknown> {
  const type = response.headers.get("content-type") ?? "";
  if (!response.ok) {
    const text = await response.text();
    let rejection: unknown = text;
    try {
      rejection = JSON.parse(text);
    } catch {
      // a bare text that is not JSON is the rejection itself
    }
    throw rejection;
  }
  if (type.startsWith("application/json")) return response.json();
  return new Uint8Array(await response.arrayBuffer());
}

export function createIpcTransport(
  target: Record<string, unknown> = globalThis as unknown as Record<string, unknown>,
): CommandTransport {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const dispatch: Dispatch = (event, payload) => {
    const listeners = [...(handlers.get(event) ?? [])];
    for (const handler of listeners) {
      try {
        handler(payload);
      } catch (failure) {
        console.error(`[services] listener of ${event} failed`, failure);
      }
    }
    return listeners.length > 0;
  };
  target[EVENT_DISPATCH] = dispatch;

  const post = (name: string, body: BodyInit, headers: Record<string, string>) =>
    fetch(`${COMMAND_ORIGIN}/${name}`, { method: "POST", body, headers }).then(answerOf);

  return {
    invoke: (name, args) => post(name, JSON.stringify(args ?? {}), { "content-type": "application/json" }),
    invokeRaw: (name, body, headers) =>
      post(name, body as Uint8Array<ArrayBuffer>, { ...headers, "content-type": "application/octet-stream" }),
    async listen(event, handler) {
      let set = handlers.get(event);
      if (!set) handlers.set(event, (set = new Set()));
      const own = (payload: unknown) => handler(payload);
      set.add(own);
      return () => void set.delete(own);
    },
  };
}
