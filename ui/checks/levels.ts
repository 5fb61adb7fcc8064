// The interface's folders and their levels, lowest first (the "Interface
// levels" of the architecture notes, with the import rules of each folder's
// README). The import-boundary test judges every import of ui/ against it.
// A file belongs to the longest folder below that holds it.
import type { BoundaryTable } from "./boundaries";

export const boundaryTable: BoundaryTable = {
  units: [
    // 1: the services' types and errors, small shared helpers.
    { folder: "base", level: 1 },
    // 2: pure models and engines; only what their READMEs name.
    // The document's parts (garment, serializer, yarn library) each have a
    // public index; the worker loads the serializer's protocol and the
    // thumbnail drawer directly to keep its bundle small, and the recovery
    // list loads the archive's opener on its own when it first shows a
    // snapshot's thumbnail (through the index, the whole archive would join
    // the start's script).
    {
      folder: "document",
      level: 2,
      mayImport: [],
      surface: ["index.ts", "*/index.ts", "serializer/protocol.ts", "archive/open.ts"],
      // Values, the record, its edits and feature records, then what changes
      // them, then the chart document over all; the chart files beside them.
      inside: {
        order: [
          ["color", "cells"],
          ["pattern", "yarn-library"],
          ["edits"],
          ["features"],
          ["commands", "format"],
          ["lettering", "archive", "embroidery"],
          ["layer-commands", "selection", "serializer", "chart-files"],
          ["restructure", "chart-document", "garment", "timelapse"],
          ["bench"],
        ],
      },
    },
    { folder: "render", level: 2, mayImport: [], surface: ["index.ts", "picture/thumbnail.ts"] },
    // The preparation worker loads its protocol directly (not the client, which starts that worker).
    // Print writes the chart's rows for its instruction pages through the instruction library, and checks saved
    // garments against the garment drafted again; a chart resized to another size takes the grid of a finished
    // size and its yarn estimate from the yarn tools; a chart made from a size sheet is offered in the sheet's
    // other sizes through the size templates and their recipe.
    // Inside print: the drawing target and the fonts beneath, the models the
    // pages read, the pages by kind, then the builder, painter, export and
    // the preparation worker's messages on top.
    {
      folder: "print",
      level: 2,
      mayImport: ["document", "render", "instructions", "garments", "yarn", "templates", "video/garment"],
      surface: ["index.ts", "prepare/protocol.ts", "finished-look/protocol.ts", "fonts/load.ts"],
      inside: {
        order: [
          ["core"],
          ["fonts"],
          ["text", "symbols", "pdf"],
          ["settings"],
          ["wording", "finished-look"],
          ["legend", "buyer-mark"],
          ["info"],
          ["languages", "canvas"],
          ["pages"],
          ["builder"],
          ["garment"],
          ["sizes"],
          ["painter"],
          ["export"],
          ["prepare"],
          ["bench"],
        ],
      },
    },
    // The photo engine worker loads the engine core, its protocol and its band pool directly (not the client, which starts that worker).
    // The start screen and what it reaches take the project kinds and sizes, the portrait's entry, the finished size,
    // the islands pass and the art conversion on their own, so that the engine loads with the photo screen; the
    // desktop services decode the face finder's answer on their own, so that they load no engine at start.
    {
      folder: "photo",
      level: 2,
      mayImport: ["document", "close-lines"],
      surface: [
        "index.ts",
        "engine/core.ts",
        "engine/protocol.ts",
        "engine/band-pool.ts",
        "project/index.ts",
        "portrait/defaults.ts",
        "art/layout.ts",
        "art/defaults.ts",
        "art/convert-art.ts",
        "cleanup/islands.ts",
        "faces/decode.ts",
      ],
    },
    // The settings read the instruction format on their own, without the wording behind the index.
    { folder: "instructions", level: 2, mayImport: ["document"], surface: ["index.ts", "format/format.ts"] },
    // The close-lines core: outline colour, enclosed gaps, closing lines; the chart tools and the photo conversion share it.
    { folder: "close-lines", level: 2, mayImport: ["document"], surface: ["index.ts"] },
    // The chart-tool worker loads the protocol directly (not the clients, which start that worker).
    {
      folder: "chart-tools",
      level: 2,
      mayImport: ["document", "photo", "close-lines"],
      surface: ["index.ts", "protocol.ts"],
    },
    // The workers load the leak check's and the shop pictures' protocols and the PNG encoder
    // directly: the index also holds their clients, which start workers of their own.
    // The start reads the brand kit and the buyer-copy limits alone, without the print they sit beside.
    {
      folder: "seller",
      level: 2,
      mayImport: ["document", "print", "render"],
      surface: [
        "index.ts",
        "leak/protocol.ts",
        "png/index.ts",
        "shop/protocol.ts",
        "brand/index.ts",
        "buyers/config.ts",
      ],
    },
    // Sharing builds its snapshots from the chart and its written rows. The snapshot builder is a surface of its
    // own: the index only loads it, so that the start does without the instructions.
    {
      folder: "sharing",
      level: 2,
      mayImport: ["document", "instructions", "seller"],
      surface: ["index.ts", "snapshot/build.ts"],
    },
    // Video: the MP4 writer and the web view's H.264 encoder; no other folder, so workers load it alone.
    { folder: "video", level: 2, mayImport: [], surface: ["index.ts"] },
    // The time-lapse video: the replay plan over the document's journal, frames painted by the render package's
    // raster kit and finished look, with the print fonts' glyphs for text.
    {
      folder: "video/timelapse",
      level: 2,
      mayImport: ["document", "render", "print", "close-lines"],
      surface: ["index.ts"],
    },
    // Video jobs: the time-lapse and the garment video encoded in the video worker (which loads the worker side
    // directly), the product logos.
    {
      folder: "video/jobs",
      level: 2,
      mayImport: ["document", "render", "print", "video", "video/timelapse", "video/garment-video", "video/garment"],
      surface: ["index.ts", "worker-side.ts"],
    },
    // Garment placements: piece charts laid into the regions of a garment's views, with the document's construction
    // directions and the instructions' working direction. The scene builder, print and the garment video stand on it.
    { folder: "video/garment", level: 2, mayImport: ["document", "render", "instructions"], surface: ["index.ts"] },
    // The garment video: a garment scene's pieces filling on a table, rising into their places, with the time-lapse's
    // shapes, phases of the close and cards.
    {
      folder: "video/garment-video",
      level: 2,
      mayImport: ["document", "render", "print", "video/garment", "video/timelapse"],
      surface: ["index.ts"],
    },
    // Chart reading: printed charts read back from pictures. The engine imports
    // only the photo index; its test fixtures print charts through document and print.
    // The chart-read worker loads the runner and its protocol directly (not the client, which starts that worker).
    {
      folder: "chart-read",
      level: 2,
      mayImport: ["photo", "document", "print"],
      surface: ["index.ts", "worker/runner.ts", "worker/protocol.ts"],
    },
    // PDF documents on pdf.js: opening with limits, page drawing, page kinds and thumbnails; the PDF tab and chart reading share it.
    { folder: "pdf", level: 2, mayImport: [], surface: ["index.ts"] },
    // Picture intake (headers, limits) and the photo import command with its palettes and colour names.
    { folder: "photo/intake", level: 2, mayImport: ["document"], surface: ["index.ts"] },
    { folder: "photo/import", level: 2, mayImport: ["document", "render", "photo"], surface: ["index.ts"] },
    // Fonts: chart font records, font files and outline fonts, built-in fonts, the font manager.
    {
      folder: "fonts",
      level: 2,
      mayImport: ["document"],
      surface: ["index.ts", "parser.ts", "worker/protocol.ts", "worker/probe.ts"],
    },
    // Lettering: stitch alphabets and outline fonts drawn into cells, free-angle turning, carets, text effects
    // (over the chart tools' outline band and gradient rules), the objects and measuring workers' protocols.
    {
      folder: "lettering",
      level: 2,
      mayImport: ["document", "fonts", "chart-tools"],
      surface: ["index.ts", "objects/protocol.ts", "measure/protocol.ts"],
      inside: {
        order: [
          ["alphabets", "cells", "font-lab"],
          ["turn"],
          ["raster"],
          ["library"],
          ["caret", "effects", "objects", "measure"],
          ["fill-ins"],
          ["testing"],
          ["bench"],
        ],
      },
    },
    // Offline listening: the phrase matcher, the recogniser's session manager and the microphone capture.
    // The recogniser's worker loads its side directly.
    { folder: "listen", level: 2, mayImport: [], surface: ["index.ts", "worker-side.ts"] },
    // The built-in clip art: registry, drawing table, filtering and silhouettes; the converter runs the photo
    // package's art path (its worker loads the protocol directly); graphics packs take the render package's symbols,
    // and their logos are lettered in the built-in stitch alphabets; the user's own graphics pass the picture intake's
    // header checks.
    {
      folder: "clipart",
      level: 2,
      mayImport: ["document", "photo", "photo/intake", "render", "lettering", "fonts"],
      surface: ["index.ts", "convert/protocol.ts", "import/sanitise.ts", "image-url.ts"],
    },
    // Project templates and size sheets; a template's preview picture is judged by the clip-art sanitiser's rules.
    { folder: "templates", level: 2, mayImport: ["document", "clipart"], surface: ["index.ts"] },
    // Garment drafting: the maths every engine drafts with and the garment wording table; no React, no DOM,
    // no services, so the workers and print load it as they are.
    {
      folder: "garments",
      level: 2,
      mayImport: ["document", "instructions", "video/garment"],
      surface: ["index.ts"],
      inside: {
        order: [
          ["maths", "wording"],
          ["sizes"],
          ["framework"],
          ["charts"],
          ["assembly", "yarn"],
          ["draft"],
          ["engines"],
          ["registry"],
          // The drawings of finished garments, then the schematic views' layers and marks over them.
          ["illustrations"],
          ["schematic"],
          // The pattern maker's garment cards and screen records, over the engines and their drawings.
          ["cards"],
          // The garment scene: the charts of a set laid into the regions of the garment's views.
          ["scene"],
          ["checks"],
          ["bench"],
        ],
      },
    },
    // The yarn tools' models (amounts, the stash and the materials): no React, no DOM, no services; dye-lot advice
    // takes the instruction wording's sentences, a chart's yarn weight the new-chart yarn weights.
    { folder: "yarn", level: 2, mayImport: ["document", "instructions", "photo"], surface: ["index.ts"] },
    // The photo measuring tools' picture analysis: the vision worker's protocol, its dispatcher with the readers'
    // operations, and the client. The worker loads the protocol and the dispatcher directly (not the client, which
    // starts it). The gauge reader's test sheets are printed through print.
    {
      folder: "vision",
      level: 2,
      mayImport: ["document", "yarn", "print"],
      surface: ["index.ts", "protocol.ts", "dispatcher.ts"],
    },
    // 3: the application: documents manager, persistence stores, work progress.
    { folder: "app", level: 3, surface: ["*/index.ts"] },
    // Garments saved as separate piece files, found and combined over the documents manager and the garment scene;
    // the shell's catalogue takes their texts alone, without the garments under them.
    {
      folder: "app/garments",
      level: 3,
      mayImport: ["document", "garments", "app"],
      surface: ["index.ts", "texts-en.ts"],
    },
    // The font stores: preferences, measures and the user font index over the storage services.
    { folder: "fonts/stores", level: 3, surface: ["index.ts"] },
    // The yarn stores: the stash over the storage services, through the recovering person file.
    { folder: "yarn/stores", level: 3, surface: ["index.ts"] },
    // 4: views. The shell's parts and the screens are reached through each
    // part's index, from outside and from their siblings alike.
    // The editor's subfolders from the bottom up (editor/README.md): the
    // core and its leaf libraries, the gateway and the views' kit, the tools
    // and features, the controller facade, the views, the command table and
    // the Editor component.
    {
      folder: "editor",
      level: 4,
      // The texts apart, so that the shell's catalogue does not load the editor; the direction a
      // chart is worked in apart, which the print dialog offers too.
      surface: ["index.ts", "strings.ts", "panels/work-it.ts"],
      inside: {
        order: [
          ["helpers", "host", "display", "raster", "gestures", "read-aloud"],
          ["core"],
          ["gateway", "view-kit"],
          ["tools"],
          ["paint"],
          ["gradients", "layers"],
          ["stitches", "selection", "chart", "lettering", "objects"],
          ["chart-tools", "cursor", "pointer"],
          ["palette"],
          ["controller"],
          ["panels", "canvas"],
          ["inspector"],
          ["clipart"],
          ["commands"],
          ["component"],
        ],
      },
    },
    {
      folder: "shell",
      level: 4,
      surface: ["*/index.ts", "*/index.tsx"],
      inside: {
        throughIndex: true,
        order: [
          // The services' implementations and the service calls over them, the stores, texts, theme, log and settings.
          ["services", "service-calls", "stores", "text", "theme", "log", "settings", "intake"],
          // Commands, controls, overlays, the help links and the small parts built on them.
          [
            "commands",
            "account",
            "remote-config",
            "support",
            "store-downloads",
            "components",
            "overlays",
            "editing-mode",
            "keys",
            "theme-context",
            "crash",
            "progress",
            "quit",
            "document-dialogs",
            "help-links",
          ],
          // The application object and its context: made of the parts below, received by everything above.
          ["core"],
          // The chrome's parts.
          ["app-commands", "menus", "tabs", "banners", "palette", "status-bar"],
          ["frame"],
          // The one place that wires screens and services together.
          ["boot"],
        ],
      },
    },
    // Boot is the one place that wires the screens in: the frame draws the views boot hands it.
    // A screen's English table is a surface of its own, so boot's catalogue takes it
    // without loading a screen that loads on first use; so are the dialogs of a screen
    // whose index the start needs, which boot loads when one is first opened.
    {
      folder: "screens",
      level: 4,
      surface: ["*/index.ts", "*/index.tsx", "*/text.en.ts", "*/dialogs.ts"],
      inside: {
        throughIndex: true,
        nested: {
          // The photo screen: its settings and shared controls at the bottom, the panes, then the steps, each
          // in a room of its own; the screen's entry (opening, the composed view, making the chart) above them.
          photo: {
            order: [
              ["settings"],
              ["kit"],
              ["preview"],
              ["background"],
              ["pick", "keep"],
              ["remove", "lines"],
              ["crop", "size"],
              ["colors"],
              ["portrait"],
              ["bench"],
            ],
          },
        },
      },
      mayBeImportedBy: ["shell/boot"],
    },
    // Workers load level 2 and 3 code only.
    { folder: "workers", level: "worker" },
  ],
  viewPackages: ["react", "react-dom", "lucide-react", "@testing-library/react"],
  // The renderer's internal circles are known and kept.
  circlesAllowedIn: ["render"],
  // The application's tests run on the services' preview and desktop
  // implementations, the translator and the storage fakes of the shell.
  testCodeMayImport: ["shell/services/", "shell/text/", "shell/stores/testing/"],
  // Violations the tree is known to hold, each naming what removes it. The
  // test fails when one of them is no longer found: take it out.
  known: [],
};
