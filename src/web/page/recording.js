// The canvas recorded for some seconds as WebM (MediaRecorder on the
// canvas's stream) and downloaded.
'use strict';

const recording = {
  name: 'もけもけ光線.webm',

  // The WebM the browser can make, VP9 before VP8; '' when it makes none.
  type() {
    if (typeof MediaRecorder === 'undefined') return '';
    return ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].find((t) => MediaRecorder.isTypeSupported(t)) || '';
  },

  // A Promise of the recording's Blob, `seconds` long.
  record(canvas, seconds) {
    const type = this.type();
    if (!type) return Promise.reject(new Error('このブラウザは WebM を録画できません。'));
    return new Promise((resolve, reject) => {
      // Frames asked for at a steady 30 a second, so that a still canvas
      // (the dialog open without its preview) still fills the seconds.
      const stream = canvas.captureStream(0);
      const [track] = stream.getVideoTracks();
      const ticker = setInterval(() => track.requestFrame(), 1000 / 30);
      const recorder = new MediaRecorder(stream, { mimeType: type, videoBitsPerSecond: 8000000 });
      const chunks = [];
      recorder.ondataavailable = (e) => { if (e.data.size) chunks.push(e.data); };
      recorder.onerror = (e) => reject(e.error || new Error('録画に失敗しました。'));
      recorder.onstop = () => {
        clearInterval(ticker);
        stream.getTracks().forEach((t) => t.stop());
        resolve(new Blob(chunks, { type: 'video/webm' }));
      };
      recorder.start(1000);
      track.requestFrame();
      setTimeout(() => recorder.stop(), seconds * 1000);
    });
  },

  download(blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = this.name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  },
};
