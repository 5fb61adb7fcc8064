import type { LogFields } from "../log";
import type { Translate } from "../text";

export interface CommandFailureDeps {
  readonly log: { error(event: string, fields?: LogFields): void };
  readonly overlays: { showToast(request: { readonly message: string }): void };
  readonly t: Translate;
}

/** The registry's `onError` of the application: an error line "command.failed" and a reassuring toast. */
export function commandFailureHandler(deps: CommandFailureDeps): (id: string, error: unknown) => void {
  return (id) => {
    deps.log.error("command.failed", { id });
    deps.overlays.showToast({ message: deps.t("error.unexpected") });
  };
}
