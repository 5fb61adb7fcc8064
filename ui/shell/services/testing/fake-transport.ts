import type { CommandTransport } from "../../../base/services/transport";

export interface RecordedCall {
  readonly name: string;
  readonly args?: Readonly<Record<string, unknown>>;
  readonly body?: Uint8Array;
  readonly headers?: Readonly<Record<string, string>>;
}

type Answer = (call: RecordedCall) => unknown;

/**
 * A command transport for tests: answers come from per-command functions
 * (throw inside one to reject), every call is recorded in order, and events
 * are pushed with `emit`. A command without an answer rejects as the host
 * does for unknown names.
 */
export class FakeTransport implements CommandTransport {
  readonly calls: RecordedCall[] = [];
  private readonly answers = new Map<string, Answer>();
  private readonly listeners = new Map<string, Set<(payload: unknown) => void>>();

  answer(name: string, answer: Answer): this {
    this.answers.set(name, answer);
    return this;
  }

  /** Answers with a value, or rejects with `reject` when given. */
  reply(name: string, value: unknown): this {
    return this.answer(name, () => value);
  }

  reject(name: string, rejection: unknown): this {
    return this.answer(name, () => {
      throw rejection;
    });
  }

  callsOf(name: string): RecordedCall[] {
    return this.calls.filter((c) => c.name === name);
  }

  emit(event: string, payload: unknown): void {
    for (const handler of [...(this.listeners.get(event) ?? [])]) handler(payload);
  }

  listenerCount(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }

  async invoke(name: string, args?: Readonly<Record<string, unknown>>): Promise<unknown> {
    return this.run({ name, args });
  }

  async invokeRaw(name: string, body: Uint8Array, headers: Readonly<Record<string, string>>): Promise<unknown> {
    return this.run({ name, body, headers });
  }

  async listen(event: string, handler: (payload: unknown) => void): Promise<() => void> {
    let set = this.listeners.get(event);
    if (!set) this.listeners.set(event, (set = new Set()));
    const own = (payload: unknown) => handler(payload);
    set.add(own);
    return () => void set.delete(own);
  }

  private async run(call: RecordedCall): Promise<unknown> {
    this.calls.push(call);
    const answer = this.answers.get(call.name);
    if (!answer) throw `Command ${call.name} not found`;
    return answer(call);
  }
}
