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
    // thumbnail drawer directly to keep its bundle small.
    { folder: "document", level: 2, mayImport: [], surface: ["index.ts", "*/index.ts", "serializer/protocol.ts"] },
    { folder: "render", level: 2, mayImport: [], surface: ["index.ts", "picture/thumbnail.ts"] },
    { folder: "print", level: 2, mayImport: [], surface: ["index.ts"] },
    { folder: "photo", level: 2, mayImport: ["document"], surface: ["index.ts"] },
    { folder: "instructions", level: 2, mayImport: ["document"], surface: ["index.ts"] },
    // 3: the application: documents manager and persistence stores.
    { folder: "document/manager", level: 3, surface: ["index.ts"] },
    { folder: "document/persistence", level: 3, surface: ["index.ts"] },
    // 4: views. The shell's parts are reached through each part's index.
    { folder: "document/dialogs", level: 4, surface: ["index.ts"] },
    { folder: "editor", level: 4, surface: ["index.ts"] },
    { folder: "shell", level: 4, surface: ["*/index.ts", "*/index.tsx"] },
    // Workers load level 2 and 3 code only.
    { folder: "workers", level: "worker" },
  ],
  viewPackages: ["react", "react-dom", "lucide-react", "@testing-library/react"],
  // The PDF writer's and the renderer's internal circles are known and kept.
  circlesAllowedIn: ["print", "render"],
  // Violations the tree holds today, each removed by a restructuring under
  // way. The test fails when one of them is no longer found: take it out.
  known: [
    // The document library's levels: the documents manager and persistence
    // stores move to the application folder, the dialogs beside the shell's
    // dialogs, and the service types and errors they share down to base.
    { from: "document/dialogs/", to: "shell/", removedBy: "dialogs beside the shell's dialogs" },
    { from: "document/manager/", to: "shell/", removedBy: "service types and errors in base" },
    { from: "document/persistence/", to: "shell/", removedBy: "service types and errors in base" },
    { from: "shell/progress/", to: "document/errors.ts", removedBy: "service types and errors in base" },
    { circle: "document/manager/attach.ts", removedBy: "the documents manager's move to the application folder" },
    { circle: "document/manager/create.ts", removedBy: "the documents manager's move to the application folder" },
    // The shell's circles: the English text tables with the translator, and
    // commands, editing mode, menus and overlays.
    { circle: "shell/text/en-table.ts", removedBy: "the shell's text tables restructuring" },
    { circle: "shell/commands/index.ts", removedBy: "the shell's commands restructuring" },
    // The editor core record: the controller becomes a facade nothing below imports.
    { circle: "editor/controller/controller.ts", removedBy: "the editor core record" },
    { from: "editor/paint/testing/", to: "shell/keys/dispatcher.ts", removedBy: "the editor core record (its test page)" },
  ],
};
