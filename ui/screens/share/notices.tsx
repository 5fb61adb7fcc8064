// What both sharing dialogs show: the sign-in notice and a problem's notice.
import { SERVICE_ORIGIN } from "../../base/service-origin";
import { Banner } from "../../shell/banners";
import { Icon } from "../../shell/components";
import type { AppCore } from "../../shell/core";

/** The service's host name, as the texts that name it show it. */
export const SHARE_HOST = SERVICE_ORIGIN.replace(/^https?:\/\//, "").replace(/\/.*$/, "");

/** A failed action's problem, in full: a dialog's notice wraps rather than cutting its text. */
export function ProblemNotice({ text }: { readonly text: string }) {
  return (
    <div className="vq-share__problem">
      <Icon name="circle-alert" />
      <p role="alert">{text}</p>
    </div>
  );
}

/** Signed out: sharing needs an account; the button closes the dialog and opens the sign-in. */
export function SignInNotice({ core, onClose }: { readonly core: AppCore; readonly onClose: () => void }) {
  return (
    <Banner
      kind="info"
      body={core.t("share.needAccount")}
      actions={[
        {
          label: core.t("share.signIn"),
          onClick: () => {
            onClose();
            core.overlays.openDialog({ kind: "account" });
          },
        },
      ]}
    />
  );
}
