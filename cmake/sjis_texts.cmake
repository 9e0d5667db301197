# Turns the UTF-8 texts table into the same table in Shift_JIS (code page 932).
# Both bytes of every double-byte character, and any other byte of 128 or more, become
# octal escapes, so the generated source is plain ASCII: a trail byte may be 0x5C (as
# in 能 and 表), which left raw would read as a backslash.
#
#   cmake -DINPUT=texts.def -DOUTPUT=texts_sjis.inc -P sjis_texts.cmake

find_program(ICONV iconv REQUIRED)
get_filename_component(output_directory "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_directory}")
execute_process(
    COMMAND "${ICONV}" -f UTF-8 -t CP932 "${INPUT}"
    OUTPUT_FILE "${OUTPUT}.tmp"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "iconv could not convert ${INPUT} to CP932")
endif()

file(READ "${OUTPUT}.tmp" hex HEX)
file(REMOVE "${OUTPUT}.tmp")
string(LENGTH "${hex}" hex_length)

set(escaped "")
set(position 0)
set(trail_byte_next FALSE)
while(position LESS hex_length)
    string(SUBSTRING "${hex}" ${position} 2 byte_hex)
    math(EXPR byte "0x${byte_hex}")
    set(escape_this ${trail_byte_next})
    set(trail_byte_next FALSE)
    if(byte GREATER_EQUAL 128 AND NOT escape_this)
        set(escape_this TRUE)
        # Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
        if((byte GREATER_EQUAL 129 AND byte LESS_EQUAL 159) OR
           (byte GREATER_EQUAL 224 AND byte LESS_EQUAL 252))
            set(trail_byte_next TRUE)
        endif()
    endif()
    if(escape_this)
        math(EXPR high "${byte} / 64")
        math(EXPR middle "${byte} / 8 % 8")
        math(EXPR low "${byte} % 8")
        string(APPEND escaped "\\${high}${middle}${low}")
    elseif(byte EQUAL 10)
        string(APPEND escaped "\n")
    else()
        string(ASCII ${byte} character)
        string(APPEND escaped "${character}")
    endif()
    math(EXPR position "${position} + 2")
endwhile()

file(WRITE "${OUTPUT}" "${escaped}")
