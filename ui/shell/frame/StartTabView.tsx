import { useEffect } from "react";
import type { StartTab } from "../../app/manager";
import { TabNoticeBar } from "../banners";
import { markVariantFor, ProductMark, useTheme } from "../theme-context";
import { APP_NAME } from "../text";
import { useCore } from "./core-context";

/**
 * The start tab's view: its notice bar (a file that could not be opened
 * lands here) above its workspace. The start screen's own flow belongs to
 * another part of the program; until it is built the workspace shows the
 * product and the one way in that exists, opening a chart file.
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
    <section id={`view-${tab.id}`} role="tabpanel" aria-labelledby={`tab-${tab.id}`} className="vq-start">
      <div className="vq-start__notices" data-notices="">
        <TabNoticeBar tab={tab} />
      </div>
      <div className="vq-start__workspace" data-region="workspace">
        <ProductMark variant={markVariantFor(theme)} size="calc(72 * var(--u))" />
        <h1 className="vq-start__title">{APP_NAME}</h1>
        <button type="button" className="vq-start__open" onClick={() => void documents.openWithPicker(tab.id)}>
          {t("shell.start.open")}
        </button>
      </div>
    </section>
  );
}
