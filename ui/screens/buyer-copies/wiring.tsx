import type { DocumentsManager } from "../../app/manager";
import type { Services } from "../../base/services/types";
import { startBuyerCopies } from "../../print";
import type { BuyerCopiesConfig } from "../../seller";
import type { DialogTable, OverlayStore } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import { BuyerCopiesDialog } from "./BuyerCopiesDialog";

export interface BuyerCopiesWiring {
  readonly services: Pick<Services, "files" | "storage">;
  readonly documents: DocumentsManager;
  readonly overlays: Pick<OverlayStore, "showToast" | "openDialog">;
  readonly log: { info(event: string, fields?: Readonly<Record<string, unknown>>): void };
  readonly t: Translate;
  /** The batch limits and heading words, read each time the dialog opens. */
  readonly config: () => BuyerCopiesConfig;
  readonly advanced: () => boolean;
}

/** The buyer copies dialog of the active chart tab; nothing while no chart is open. */
export function buyerCopiesDialogs(w: BuyerCopiesWiring): DialogTable {
  return {
    buyerCopies: (request, close) => {
      const tab = w.documents.activeChart;
      if (!tab?.doc) return null;
      return (
        <BuyerCopiesDialog
          key={tab.id}
          input={request.input}
          chart={{ name: tab.name, path: tab.path, patternId: tab.doc.pattern.id }}
          startCopies={(input) => startBuyerCopies(input)}
          {...(request.buildDocuments ? { buildDocuments: request.buildDocuments } : {})}
          files={w.services.files}
          storage={w.services.storage}
          config={w.config()}
          advanced={w.advanced()}
          log={w.log}
          showToast={(toast) => void w.overlays.showToast(toast)}
          openPrint={() => w.overlays.openDialog({ kind: "print" })}
          onClose={close}
          t={w.t}
        />
      );
    },
  };
}
