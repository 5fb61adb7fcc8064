import { ListenerList } from "./listener-list";

export type StoreListener = () => void;

/**
 * One immutable state value and the callbacks that want to hear when it is
 * replaced. The snapshot and subscribe pair fits the framework's
 * external-store hook; notifications are synchronous, inside `setState`.
 */
export class ExternalStore<T> {
  private state: T;
  private readonly listeners = new ListenerList<StoreListener>();

  constructor(initial: T) {
    this.state = initial;
  }

  readonly getSnapshot = (): T => this.state;

  readonly subscribe = (listener: StoreListener): (() => void) => {
    // A wrapper per call, so the same function subscribed twice is two
    // subscriptions and each remover drops only its own.
    const own = () => listener();
    return this.listeners.add(own);
  };

  /**
   * Replaces the state and calls every listener once, in subscription order.
   * The very same object is no change. Listeners added or removed during the
   * notification do not change who is called in it.
   */
  setState(value: T): void {
    if (Object.is(value, this.state)) return;
    this.state = value;
    for (const listener of this.listeners.current) listener();
  }
}
