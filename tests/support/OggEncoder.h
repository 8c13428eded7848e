/*
 * Pulls samples from a callback, compresses them and writes the result to disk as one Ogg stream.
 * Encode writes the three Vorbis headers, then feeds the encoder block by block, and WritePages
 * moves the pages that result to the file. It returns false when the file cannot be opened or the
 * encoder refuses the channels, rate and quality.
 */
#pragma once

// Encodes an Ogg Vorbis file for the audio tests and benchmarks (the target
// links vorbisenc, vorbis and ogg). sample(channel, frame) lies in [-1, 1].

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vorbis/vorbisenc.h>

namespace OggEncoder
{
    inline void WritePages(ogg_stream_state& stream, std::FILE* out, bool flush)
    {
        ogg_page page;
        // pageout hands over a page only once enough data has gathered; flush also forces out a
        // partly filled one.
        while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0)
        {
            // The page points into the stream's own memory, so it is written before the next call
            // on the stream.
            std::fwrite(page.header, 1, page.header_len, out);
            std::fwrite(page.body, 1, page.body_len, out);
        }
    }

    inline bool Encode(const std::string& path, int channels, int rate, int frames,
                       const std::function<float(int, int)>& sample, float quality = 0.4f)
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr)
            return false;
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
        {
            // The file is already created by now, so a refusal leaves an empty one behind.
            vorbis_info_clear(&info);
            std::fclose(out);
            return false;
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1234);

        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // Flushed because Vorbis audio must begin on a fresh page after the headers.
        WritePages(stream, out, true);

        const int step = 1024;
        for (int done = 0;; done += step)
        {
            // 2500 frames are fed as 1024, 1024 and 452; the next pass gets 0, which tells the
            // encoder that the input has ended.
            const int count = std::max(0, std::min(step, frames - done));
            if (count <= 0)
                vorbis_analysis_wrote(&dsp, 0);
            else
            {
                float** buffer = vorbis_analysis_buffer(&dsp, count);
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < count; ++i)
                        buffer[c][i] = sample(c, done + i);
                vorbis_analysis_wrote(&dsp, count);
            }
            // One write may yield no block or several. The pass with count 0 drains too, before
            // the break, or the end of the sound would be lost.
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
                {
                    ogg_stream_packetin(&stream, &packet);
                    WritePages(stream, out, false);
                }
            }
            if (count <= 0)
                break;
        }
        WritePages(stream, out, true);
        // The info goes last, as the encoder state refers to it.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        std::fclose(out);
        return true;
    }
}
