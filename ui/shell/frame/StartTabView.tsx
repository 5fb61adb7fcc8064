import { useEffect } from "react";
import type { StartTab } from "../../document/manager";
import { markVariantFor, ProductMark, useTheme } from "../theme-context";
import { APP_NAME } from "../text";
import { useCore } from "./core-context";

/**
 * The start tab's workspace. The start screen's own flow belongs to another
 * part of the program; until it is built this shows the product and the one
 * way in that exists, opening a chart file.
 */
let startTraced = false;

export function StartTabView({ tab }: { readonly tab: StartTab }) {
  const { documents, t } = useCore();
  const theme = useTheme();
  useEffect(() => {
    if (startTraced) return;
    startTraced = true;
    requestAnimationFrame(() => console.info(`[shell] start screen drawn ${Math.round(performance.now())} ms into the page`));
  }, []);
  return (
    <section id={`view-${tab.id}`} role="tabpanel" aria-labelledby={`tab-${tab.id}`} className="vq-start" data-region="workspace">
      <ProductMark variant={markVariantFor(theme)} size="calc(72 * var(--u))" />
      <h1 className="vq-start__title">{APP_NAME}</h1>
      <button type="button" className="vq-start__open" onClick={() => void documents.openWithPicker(tab.id)}>
        {t("shell.start.open")}
      </button>
    </section>
  );
}
