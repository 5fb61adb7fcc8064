import type { ChartTab } from "../../app/manager";
import { APP_NAME } from "../text";
import { useCore } from "../core";

/** A chart tab whose file is still being read. */
export function TabLoadingView({ tab }: { readonly tab: ChartTab }) {
  const { t } = useCore();
  const thumb = tab.loading?.thumbUrl ?? null;
  return (
    <div className="vq-loading" role="status" aria-live="polite">
      {thumb && <img className="vq-loading__thumb" src={thumb} alt="" />}
      <span className="vq-loading__spinner" aria-hidden="true" />
      <span>{t("shell.loading.opening", { name: tab.name || APP_NAME })}</span>
    </div>
  );
}
