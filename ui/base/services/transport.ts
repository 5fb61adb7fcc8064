/**
 * The one seam between the services and the native host. Every desktop
 * group is written against this interface, so all of its logic runs under a
 * fake transport in tests; the real one (`desktop/ipc-transport.ts`) only
 * moves bytes.
 *
 * A command either answers (JSON value or raw bytes) or rejects with the
 * native rejection value as it came: a `CommandError` object {kind, message}
 * or a bare text. Plugin operations are named "<plugin>/<operation>".
 */
export interface CommandTransport {
  /** A command with named arguments, sent as one JSON object. */
  invoke(name: string, args?: Readonly<Record<string, unknown>>): Promise<unknown>;
  /** A raw-body command: the bytes as body, its parameters as text headers. */
  invokeRaw(name: string, body: Uint8Array, headers: Readonly<Record<string, string>>): Promise<unknown>;
  /** Listens to a native event; answers the operation that stops listening. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

/** The rejection of a command as the file, model and service commands send it. */
export interface CommandRejection {
  readonly kind: string;
  readonly message?: string;
}

export function isCommandRejection(value: unknown): value is CommandRejection {
  return typeof value === "object" && value !== null && typeof (value as { kind?: unknown }).kind === "string";
}

/** The readable text of any rejection: an error's message, a rejection's message, else the value as text. */
export function rejectionText(value: unknown): string {
  if (value instanceof Error) return value.message;
  if (isCommandRejection(value))
    return typeof value.message === "string" && value.message !== "" ? value.message : value.kind;
  if (typeof value === "string") return value;
  return String(value);
}

/** Answers of raw commands arrive as bytes; anything else is a broken channel. */
export function asBytes(answer: unknown, what: string): Uint8Array {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  throw new Error(`${what}: expected bytes from the native side`);
}
