// @vitest-environment jsdom
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { samplePicture } from "../../photo/intake/testing/pictures";
import { offerPictureToClaim, type ReadFile } from "../../shell/intake";
import "../../shell/intake/testing/blobs";
import { testCore } from "../../shell/tabs/testing/core";
import { arrivingPicture, usePictureClaim, type ArrivingPicture } from "./picture-claim";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";

afterEach(cleanup);

describe("a picture that arrives while the screen is open", () => {
  it.each<["loading" | "ready" | "error", boolean, ArrivingPicture]>([
    ["loading", false, "wait"],
    ["error", false, "replace"],
    ["ready", true, "replace"],
    ["ready", false, "add"],
  ])("%s (an embroidery design: %s): %s", (load, embroidery, action) => {
    expect(arrivingPicture(load, embroidery)).toBe(action);
  });
});

const PNG = samplePicture("png");

function Claimer({
  action,
  replace,
  add,
}: {
  readonly action: ArrivingPicture;
  readonly replace: (source: ReadFile) => void;
  readonly add: (source: ReadFile) => void;
}) {
  usePictureClaim(() => action, replace, add);
  return null;
}

describe("the screen's claim on pictures", () => {
  function claim(action: ArrivingPicture) {
    const { wrap, core } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    // The test shell keeps no log; the claim and the picture check write to it.
    Object.assign(core, { log: { info: vi.fn(), warn: vi.fn(), error: vi.fn() } });
    const toasts = vi.spyOn(core.overlays, "showToast");
    const replace = vi.fn();
    const add = vi.fn();
    const view = render(wrap(<Claimer action={action} replace={replace} add={add} />));
    return { toasts, replace, add, view };
  }

  it("takes pasted and dropped pictures while shown, and lets go of them when it closes", () => {
    const { toasts, view } = claim("wait");
    expect(offerPictureToClaim(new File([PNG as Uint8Array<ArrayBuffer>], "a.png", { type: "image/png" }))).toBe(true);
    expect(toasts.mock.calls[0][0]).toMatchObject({
      message: "Your picture is still opening. Paste again in a moment.",
    });
    view.unmount();
    expect(offerPictureToClaim(new File([PNG as Uint8Array<ArrayBuffer>], "a.png", { type: "image/png" }))).toBe(false);
  });

  it("adds a readable picture to an open one, never replacing it", async () => {
    const { toasts, replace, add } = claim("add");
    offerPictureToClaim(new File([PNG as Uint8Array<ArrayBuffer>], "Second.png", { type: "image/png" }));
    await waitFor(() => expect(add).toHaveBeenCalledTimes(1));
    expect(add.mock.calls[0][0]).toMatchObject({ name: "Second.png", bytes: PNG });
    expect(replace).not.toHaveBeenCalled();
    expect(toasts).not.toHaveBeenCalled();
  });

  it("replaces the source with a readable picture, and tells why another cannot be used", async () => {
    const { toasts, replace } = claim("replace");
    offerPictureToClaim(new File([PNG as Uint8Array<ArrayBuffer>], "Dot.png", { type: "image/png" }));
    await waitFor(() => expect(replace).toHaveBeenCalledTimes(1));
    expect(replace.mock.calls[0][0]).toMatchObject({ name: "Dot.png", bytes: PNG });

    offerPictureToClaim(
      new File([Uint8Array.of(1, 2, 3) as Uint8Array<ArrayBuffer>], "Broken.png", { type: "image/png" }),
    );
    await waitFor(() => expect(toasts).toHaveBeenCalledTimes(1));
    expect(replace).toHaveBeenCalledTimes(1);
  });
});
