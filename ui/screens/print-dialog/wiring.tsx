import type { DocumentsManager } from "../../app/manager";
import type { Services, ShellGroup } from "../../base/services/types";
import type { DialogTable, OverlayStore } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import { interfacePrintPage, printWithSystem } from "../../print";
import type { BrandKit } from "../../seller";
import type { ColorCheckSettings } from "../../chart-tools";
import { PrintDialog } from "./PrintDialog";
import type { SystemPrint } from "./print-job";
import "./system-print.css";

export interface PrintDialogWiring {
  readonly services: Pick<Services, "files">;
  readonly documents: DocumentsManager;
  readonly overlays: Pick<OverlayStore, "showToast" | "openDialog">;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  readonly t: Translate;
  readonly systemPrint: SystemPrint | null;
  /** The brand kit as the settings hold it when the dialog opens. */
  readonly brandKit: () => BrandKit;
  /** Writes the brand kit to the settings. */
  readonly saveBrandKit: (kit: BrandKit) => void;
  /** The remote switch of the finished look's redesign, as it stands when the dialog is drawn. */
  readonly finishedRedesign: () => boolean;
  /** The remote colour-check settings. */
  readonly colorCheckSettings: () => ColorCheckSettings;
  /** Runs a command of the application's command table. */
  readonly runCommand: (id: string) => void;
  /** The pattern maker's line for printed garment pieces while its notice is on, else null. */
  readonly garmentNoticeLine: () => string | null;
}

/** The print dialog of the active chart tab; nothing while no chart is open. */
export function printDialogs(w: PrintDialogWiring): DialogTable {
  return {
    print: (_request, close) => {
      const tab = w.documents.activeChart;
      if (!tab?.doc) return null;
      return (
        <PrintDialog
          key={tab.id}
          doc={tab.doc}
          tabName={tab.name}
          tabPath={tab.path}
          {...(tab.garment ? { garmentPieces: w.documents.documentsOf(tab.id) } : {})}
          noticeLine={w.garmentNoticeLine()}
          locale={navigator.language || "en-US"}
          files={w.services.files}
          reveal={w.services.files.reveal}
          log={w.log}
          t={w.t}
          showToast={(toast) => void w.overlays.showToast(toast)}
          systemPrint={w.systemPrint}
          onClose={close}
          onBuyerCopies={(input, buildDocuments) =>
            w.overlays.openDialog({ kind: "buyerCopies", input, ...(buildDocuments ? { buildDocuments } : {}) })
          }
          onTimelapse={() => {
            close();
            w.overlays.openDialog({ kind: "timelapse" });
          }}
          onShopPictures={() => {
            close();
            w.overlays.openDialog({ kind: "shopPictures" });
          }}
          brandKit={w.brandKit()}
          onBrandKit={w.saveBrandKit}
          onOpenSettings={() => w.overlays.openDialog({ kind: "settings", section: "brand" })}
          finishedRedesign={w.finishedRedesign()}
          colorCheckSettings={w.colorCheckSettings()}
          onCheckColors={() => {
            close();
            w.runCommand("color.check");
          }}
        />
      );
    },
  };
}

/** Printing through the shell's print command for the interface's own page. */
export function systemPrintThrough(shell: Pick<ShellGroup, "printPage">): SystemPrint {
  const page = interfacePrintPage((paper) => shell.printPage(paper.width, paper.height));
  return (documents, options) => printWithSystem(documents, { ...options, page });
}
