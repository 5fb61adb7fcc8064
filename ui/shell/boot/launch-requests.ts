import type { OpenRequest, Services, Unsubscribe } from "../../base/services/types";
import { readReopenText } from "../quit";

/**
 * The files and links this launch asks to open, and the restart list, read
 * beside boot's first questions to the host. When both answers are in
 * before the first render and ask for nothing, that render already holds
 * the start tab instead of drawing the chrome first and the start screen a
 * frame later. The requests are held until the start-up sequence takes
 * them, so none is lost or handled before the documents can open it.
 */
export interface LaunchRequests {
  /** The open requests' subscription (rejects as the host refused it). */
  readonly subscription: Promise<Unsubscribe>;
  /** The restart list's text, as `readReopenList` takes it. */
  readonly restartText: Promise<string | null>;
  /** Settles once both answers are in, whatever they are; never rejects. */
  readonly answered: Promise<void>;
  /** True once the subscription is made, no request came and no restart list waits. */
  asksNothing(): boolean;
  /** Passes the requests held so far to `handler`, in order, and every later one straight on. */
  handTo(handler: (request: OpenRequest) => void): void;
}

export function takeLaunchRequests(services: Pick<Services, "openRequests" | "storage">): LaunchRequests {
  const held: OpenRequest[] = [];
  let pass: ((request: OpenRequest) => void) | null = null;
  let subscribed = false;
  let noRestartList = false;
  const subscription = services.openRequests.start((request) => (pass ? pass(request) : void held.push(request)));
  const restartText = readReopenText(services.storage);
  const answered = Promise.allSettled([
    subscription.then(() => void (subscribed = true)),
    restartText.then((text) => void (noRestartList = text === null)),
  ]).then(() => undefined);
  return {
    subscription,
    restartText,
    answered,
    asksNothing: () => subscribed && noRestartList && held.length === 0 && pass === null,
    handTo(handler) {
      pass = handler;
      for (const request of held.splice(0)) handler(request);
    },
  };
}
