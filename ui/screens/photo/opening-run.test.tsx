// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { createRef } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { stubMeasuring } from "../../editor/testing/jsdom";
import {
  analysePicture,
  type ChartSizeChoice,
  type PhotoEngine,
  type PhotoProject,
  type RgbaPicture,
} from "../../photo";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { testCore } from "../../shell/tabs/testing/core";
import { materialsServicesFor } from "../../yarn/stores";
import { smallArtworkOf } from "./open";
import type { OpenedPhoto } from "./kit/picture";
import { openingRun } from "./opening-run";
import { PhotoReady } from "./PhotoReady";
import { startEarlyPreview } from "./preview/preview";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";

beforeAll(stubMeasuring);
afterEach(cleanup);

/** A picture of soft gradients (like a photograph), of flat blocks (like clip art), or see-through on one side. */
function picture(width: number, height: number, kind: "photo" | "flat" | "seeThrough"): RgbaPicture {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const at = (y * width + x) * 4;
      const block = x < width / 2 ? [220, 30, 30] : [30, 30, 220];
      data.set(kind === "flat" ? block : [(x * 255) / width, (y * 255) / height, (x + y) & 63], at);
      data[at + 3] = kind === "seeThrough" && x < width / 3 ? 0 : 255;
    }
  return { width, height, data };
}

const builtIn = { config: BUILT_IN_CONFIG };
const graphghan: PhotoProject = { kindId: "graphghan", weight: 4 };
const c2c: PhotoProject = { kindId: "c2c", weight: 4 };

describe("the first preview started as soon as the picture is open", () => {
  it.each<[string, RgbaPicture, PhotoProject, ChartSizeChoice | undefined]>([
    ["a photograph in the default project", picture(451, 300, "photo"), graphghan, undefined],
    ["a small photograph, enlarged before sampling", picture(120, 90, "photo"), c2c, undefined],
    ["flat clip art, sampled as it is", picture(64, 48, "flat"), graphghan, undefined],
    ["a picture with see-through parts", picture(300, 200, "seeThrough"), c2c, undefined],
    ["a photograph with a custom size given", picture(400, 300, "photo"), c2c, { kind: "custom", cols: 90 }],
  ])("is the ready screen's first request, taken over without a run of its own: %s", (_, image, project, size) => {
    const engine = {
      mode: "worker",
      run: vi.fn(() => ({ job: 1, done: new Promise(() => undefined) })),
      cancel: vi.fn(),
    };
    // Every other call of the engine is taken and never answered.
    const anyCall = new Proxy(engine, {
      get: (known, name) => (name in known ? known[name as keyof typeof known] : () => new Promise(() => undefined)),
    });
    const opened: OpenedPhoto = {
      engine: anyCall as unknown as PhotoEngine,
      width: image.width,
      height: image.height,
      display: null,
      big: false,
      analysis: analysePicture(image),
      embroidery: null,
      small: smallArtworkOf(image),
    };
    const { run, key } = openingRun(opened, project, size);
    const early = startEarlyPreview(opened.engine, run, true, key);
    const { wrap, core } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    Object.assign(core, {
      remoteConfig: { getSnapshot: () => builtIn, subscribe: () => () => undefined },
      materials: materialsServicesFor({ storage: null }, { log: () => undefined, flags: () => builtIn.config.flags }),
    });
    render(
      wrap(
        <PhotoReady
          tabId="start"
          source={{ name: "photo.png", bytes: new Uint8Array() }}
          project={project}
          size={size}
          onBack={() => undefined}
          onChooseAnother={() => undefined}
          opened={opened}
          early={early}
          sharpen={null}
          adder={createRef()}
        />,
      ),
    );
    expect(engine.run).toHaveBeenCalledTimes(1);
    expect(engine.cancel).not.toHaveBeenCalled();
  });
});
