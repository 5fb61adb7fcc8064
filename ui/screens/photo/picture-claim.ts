// Pictures pasted or dropped while the photo screen is open come to the
// screen rather than starting another chart: they join the open picture
// or take the place of a source that cannot take them.
import { useEffect, useRef } from "react";
import { claimPictures, checkedPicture, readDroppedFile, type ReadFile } from "../../shell/intake";
import { useCore } from "../../shell/core";

/** What a picture that arrives does: tell the user to wait for the opening, replace the source, or join the chart's pictures. */
export type ArrivingPicture = "wait" | "replace" | "add";

/**
 * An unreadable source, or an embroidery design (which takes no second
 * picture), is replaced by the picture; a picture source that is open
 * takes it as another picture; while the source opens, the user waits.
 */
export function arrivingPicture(load: "loading" | "ready" | "error", embroidery: boolean): ArrivingPicture {
  if (load === "error" || (load === "ready" && embroidery)) return "replace";
  return load === "ready" ? "add" : "wait";
}

/**
 * Claims pasted and dropped pictures while the screen is shown. `state`
 * reads the screen as it is when a picture comes; once the picture is read
 * and checked (a picture that cannot be used is told as a toast), `replace`
 * restarts the screen on it or `add` adds it to the chart's pictures.
 */
export function usePictureClaim(
  state: () => ArrivingPicture,
  replace: (source: ReadFile) => void,
  add: (source: ReadFile) => void,
): void {
  const core = useCore();
  const latest = useRef({ state, replace, add });
  latest.current = { state, replace, add };
  useEffect(
    () =>
      claimPictures({
        dialog: false,
        onPicture: (file) => {
          const action = latest.current.state();
          core.log.info("photo.pictureArrived", { action });
          if (action === "wait") core.overlays.showToast({ message: core.t("photo.paste.wait"), kind: "info" });
          else
            void checkedPicture(core, () => readDroppedFile(file)).then((read) => read && latest.current[action](read));
        },
      }),
    [core],
  );
}
