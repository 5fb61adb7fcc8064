// The whole interface on a page of its own for the yarn tests of the photo
// and chart-photo screens (ui/e2e/photo-yarn.e2e.mjs,
// ui/e2e/chart-photo-yarn.e2e.mjs), which bundle it with the yarn library's
// test table in place of the built-in one, whose table has no lines yet. The
// tests read the made chart's palette and import record through `photoYarnTest`.
import { bootApp, mountApp } from "../../shell/boot";

const container = document.createElement("div");
container.id = "root";
document.body.append(container);
const booted = await bootApp();
const { core } = booted;
mountApp(container, booted);

Object.assign(window, {
  photoYarnTest: {
    /** The active chart's palette (name and yarn record) and its photo import record; null without a chart. */
    chart() {
      const pattern = core.documents.activeChart?.doc?.pattern;
      if (!pattern) return null;
      return {
        palette: pattern.palette.map((entry) => ({ name: entry.name, yarn: entry.yarn ?? null })),
        settings: pattern.extensions["marrowlace.import.settings"] ?? null,
      };
    },
  },
});
