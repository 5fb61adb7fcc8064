import type { ReactNode } from "react";
import type { Os } from "../../base/services/types";

export interface LeavingChoices {
  /** The primary choice: keep the work (save it, or save it elsewhere). */
  readonly keep: ReactNode;
  /** Give the work up. */
  readonly discard: ReactNode;
  readonly cancel: ReactNode;
}

/**
 * The footer of a question about work that would be lost, in the order the
 * platform's own programs use: on Windows keep, discard, cancel side by
 * side; on macOS and on the Linux desktops the discard button stands apart
 * at the start, and cancel comes before keep at the end.
 */
export function leavingFooter(
  platform: Os,
  { keep, discard, cancel }: LeavingChoices,
): { footer: ReactNode; footerStart?: ReactNode } {
  if (platform === "windows") {
    return {
      footer: (
        <>
          {keep}
          {discard}
          {cancel}
        </>
      ),
    };
  }
  return {
    footerStart: discard,
    footer: (
      <>
        {cancel}
        {keep}
      </>
    ),
  };
}
