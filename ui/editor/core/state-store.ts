import { ListenerList } from "../../base/stores";

/**
 * A small observable record: `set` merges a patch (or the result of a
 * function of the current state) and tells listeners with the previous and
 * the new state. A patch that changes no field tells nobody.
 */
export class StateStore<S extends object> {
  private state: S;
  private readonly listeners = new ListenerList<(next: S, prev: S) => void>();

  constructor(initial: S) {
    this.state = initial;
  }

  get(): S {
    return this.state;
  }

  set(patch: Partial<S> | ((state: S) => Partial<S>)): void {
    const prev = this.state;
    const fields = typeof patch === "function" ? patch(prev) : patch;
    if (!Object.keys(fields).some((k) => !Object.is(prev[k as keyof S], fields[k as keyof S]))) return;
    this.state = { ...prev, ...fields };
    for (const listener of this.listeners.current) listener(this.state, prev);
  }

  subscribe(listener: (next: S, prev: S) => void): () => void {
    return this.listeners.add(listener);
  }
}
